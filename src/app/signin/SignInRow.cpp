/*
 * Stacks a label, an optional caption and a field supplied by the caller into one form row.
 */
#include "app/signin/SignInRow.h"

#include "ui/controls/ControlAccessibility.h"

#include "app/signin/SignInPalette.h"
#include "ui/controls/EditorCaption.h"
#include "ui/controls/TolvaLabel.h"
#include "ui/style/TolvaFont.h"

#include <QVBoxLayout>

SignInRow::SignInRow(const QString& label, const std::optional<QString>& caption, QWidget* field, QWidget* parent)
    : QWidget(parent)
    , m_field(field)
{
    // A screen reader names the field by the row's label.
    controlaccessibility::labelWithin(field, label);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    // A layout of its own keeps the caption 2 from the label while the outer spacing of 5
    // separates the pair from the field.
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->setContentsMargins(0, 0, 0, 0);
    heading->addWidget(new TolvaLabel(
        label, TolvaFont::label(), [](const TolvaPalette& palette) { return SignInPalette(palette.dark()).label(); },
        TolvaLabel::Lines::OneWhole, this));
    if (caption)
        heading->addWidget(new EditorCaption(*caption, this));
    layout->addLayout(heading);
    // The row becomes the field's parent and deletes it with itself, so the caller must not delete
    // it while the row still uses m_field.
    field->setParent(this);
    layout->addWidget(field);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
