#pragma once

class QWidget;

// The gallery's sections for the settings kit, the bubble and the chips.
namespace GallerySettings {

QWidget* kit(bool dark);
QWidget* lists(bool dark);
QWidget* bubblesAndChips(bool dark);

} // namespace GallerySettings
