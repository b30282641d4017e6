#pragma once

class QWidget;

// The gallery's section for the typed fields of the event card.
namespace GalleryWhen {

/// The phrase field with marks, each typed field with its drop-down, the
/// repeat menu, the custom repeat form and the scope question.
QWidget* section(bool dark);

} // namespace GalleryWhen
