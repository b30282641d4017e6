#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

/// The design system's type scale. Sizes are in device-independent pixels,
/// so layouts measured in points elsewhere line up whatever the screen's DPI.
class TolvaFont {
public:
    TolvaFont() = delete;

    static const QFont& header1();
    static const QFont& header2();
    static const QFont& sectionTitle();
    static const QFont& label();
    static const QFont& caption();
    static const QFont& field();
    static const QFont& button();
    static const QFont& listItem();
    /// The system font at `pixelSize` in a face whose digits are all of one
    /// width (Qt 6.4 cannot switch on tabular figures, so a face that draws them
    /// by default stands in when the system face does not).
    static QFont digits(int pixelSize, QFont::Weight weight = QFont::Normal);
    /// The large heading of the sign-in screen, in the display face "Fraunces".
    static const QFont& heading1();

    /// One axis setting of the variable display face.
    struct Axis {
        QString tag;
        double value = 0;
        friend bool operator==(const Axis&, const Axis&) = default;
    };

    /// The display face at `size` for the given axis values. The face ships as
    /// static instances (Qt 6.4 cannot set variation axes), so the instance
    /// nearest to `weight` is used; without the face, the thin serif system
    /// font at the same size.
    static QFont fraunces(
        double size, double weight, double soft = 0, double wonk = 0, std::optional<double> opticalSize = std::nullopt);
    /// The axis values, in order, that `fraunces` asks of the face.
    static QList<Axis> frauncesAxes(
        double size, double weight, double soft = 0, double wonk = 0, std::optional<double> opticalSize = std::nullopt);
    /// The weight of the static instance nearest to `weight`.
    static int nearestInstance(double weight);

    /// Starts filling the system's font database on the thread pool (the
    /// desktop's font configuration read and its fonts listed), so that the
    /// window's first text waits for it at most as long as the read has left.
    static void readAhead();

    /// Whether the display face was found and registered.
    static bool hasFraunces();
    /// Looks for the face in `directory` from now on (tests); the next use
    /// registers it again and the styles are rebuilt.
    static void resetForTesting(const QString& directory);

    /// Where the build puts the face's files.
    static QString defaultDirectory();

    // Small capitals (shared by the settings kit and the sidebar list).
    /// `font` with its capitals drawn as small capitals. Qt 6.4 cannot switch
    /// on a font feature, so lowercase and uppercase letters both become small
    /// capitals only when the text is drawn lowercased: see allSmallCapsText.
    static QFont allSmallCaps(QFont font);
    /// The text to draw in an allSmallCaps font.
    static QString allSmallCapsText(const QString& text);
};
