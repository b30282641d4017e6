#pragma once

#include "canvas/Layer.h"
#include "canvas/RichText.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class TextLayer;

/// The header cell of one day column: the short weekday and the day of the
/// month side by side, centred; today's number on a pill in the current-time
/// colour, past days dimmed. Texts are rebuilt only when an input changes and
/// the parts re-placed only when the width changes.
class DateLayer : public Layer {
public:
    static std::shared_ptr<DateLayer> make() { return std::shared_ptr<DateLayer>(new DateLayer); }

    /// The layer's frame is set first; `narrow` picks the narrow weekday name.
    void configure(const QDateTime& date, bool today, bool past, bool dark, double scale, bool narrow);

    TextLayer& weekday() const { return *m_weekday; }
    TextLayer& number() const { return *m_number; }
    Layer& pill() const { return *m_pill; }
    const QString& key() const { return m_key; }
    double placedWidth() const { return m_placedWidth; }

    /// The configuration key of a call's inputs.
    static QString keyOf(const QDateTime& date, bool today, bool past, bool dark, double scale, bool narrow);

protected:
    DateLayer();

private:
    struct Made {
        RichText w;
        RichText n;
        QSizeF ws;
        QSizeF ns;
    };

    void place();

    std::shared_ptr<TextLayer> m_weekday;
    std::shared_ptr<TextLayer> m_number;
    std::shared_ptr<Layer> m_pill;
    /// A call's inputs, compared before their key is written out (each
    /// layout of a live resize configures every date again).
    struct Inputs {
        qint64 msecs = 0;
        bool today = false;
        bool past = false;
        bool dark = false;
        /// The dark header's black ground, which a past weekday's ink follows.
        bool black = false;
        double scale = 0;
        bool narrow = false;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    QString m_key;
    std::optional<Inputs> m_inputs;
    std::optional<Made> m_made;
    double m_placedWidth = -1;
};
