#pragma once

class QWidget;

// The gallery's sections for the controls, fields, modal cards and named icons.
namespace GalleryControls {

QWidget* buttons(bool dark);
QWidget* choices(bool dark);
QWidget* forms(bool dark);
QWidget* lists(bool dark);
QWidget* modals(bool dark);
QWidget* namedIcons(bool dark);

} // namespace GalleryControls
