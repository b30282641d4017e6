/*
 * Decides whether motion is reduced and supplies the shared curves, press scales and time scaling.
 * reduced() takes the override if one is set, and otherwise asks two settings files and the
 * portal. The files are checked on each such call, so a change takes effect while the program
 * runs, whereas each named curve is built once and kept.
 */
#include "ui/style/Motion.h"

#include "ui/style/DesktopMotion.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

std::optional<bool>& reducedOverride()
{
    static std::optional<bool> value;
    return value;
}

QString configDirectory()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    return xdg.isEmpty() ? QDir::homePath() + u"/.config"_s : xdg;
}

// One desktop settings file, re-read only when it changes on disk.
class DesktopSetting {
public:
    DesktopSetting(QString file, QString key, bool (*reduces)(const QVariant&))
        : m_file(std::move(file))
        , m_key(std::move(key))
        , m_reduces(reduces)
    {
    }

    bool reduces()
    {
        const QFileInfo info(configDirectory() + u'/' + m_file);
        const QDateTime stamp = info.exists() ? info.lastModified() : QDateTime();
        // The path is compared as well, so a changed XDG_CONFIG_HOME is noticed. It starts out
        // empty, which makes the first call read the file.
        if (info.filePath() != m_path || stamp != m_stamp) {
            m_path = info.filePath();
            m_stamp = stamp;
            // A missing file counts as not reducing. A missing key yields an invalid value, which
            // both isZero() and isOff() turn down.
            m_value = info.exists() && m_reduces(QSettings(m_path, QSettings::IniFormat).value(m_key));
        }
        return m_value;
    }

private:
    QString m_file;
    QString m_key;
    bool (*m_reduces)(const QVariant&);
    QString m_path;
    QDateTime m_stamp;
    bool m_value = false;
};

bool isZero(const QVariant& value)
{
    bool ok = false;
    const double factor = value.toString().toDouble(&ok);
    return ok && factor == 0;
}

bool isOff(const QVariant& value)
{
    const QString text = value.toString().trimmed().toLower();
    return text == u"0"_s || text == u"false"_s;
}

Animation scaledSpring(double response, double damping)
{
    // Scaling the response speeds up the whole course of the spring but leaves its bounce, which
    // depends on the damping alone.
    return Animation::spring(Motion::t(response), damping);
}

} // namespace

bool Motion::reduced()
{
    if (reducedOverride())
        return *reducedOverride();
    // KDE turns animations off with a duration factor of 0; GTK desktops write
    // gtk-enable-animations; GNOME tells through the desktop portal. Without
    // any of them, motion is full.
    static DesktopSetting kde(u"kdeglobals"_s, u"KDE/AnimationDurationFactor"_s, isZero);
    static DesktopSetting gtk(u"gtk-3.0/settings.ini"_s, u"Settings/gtk-enable-animations"_s, isOff);
    // The portal object is first created here, and only if neither file already asks for reduced
    // motion.
    return kde.reduces() || gtk.reduces() || DesktopMotion::shared().reducesMotion();
}

void Motion::setReducedOverride(std::optional<bool> reduced)
{
    reducedOverride() = reduced;
}

// The static inside each function is built on first use, so a spring's search for its resting time
// runs once per curve.
#define TOLVA_ANIMATION(name, expression)                                                                              \
    const Animation& Motion::name()                                                                                    \
    {                                                                                                                  \
        static const Animation animation = expression;                                                                 \
        return animation;                                                                                              \
    }

TOLVA_ANIMATION(press, Animation::spring(0.16, 0.75))
TOLVA_ANIMATION(release, scaledSpring(0.5, 0.5))
TOLVA_ANIMATION(listRelease, scaledSpring(0.55, 0.4))
TOLVA_ANIMATION(rowRelease, scaledSpring(0.4, 0.85))
TOLVA_ANIMATION(dim, Animation::easeOut(dimSeconds))
TOLVA_ANIMATION(modalIn, scaledSpring(0.5, 0.72))
TOLVA_ANIMATION(backdropIn, Animation::easeOut(0.2))
TOLVA_ANIMATION(modalOut, Animation::easeIn(modalOutSeconds))
TOLVA_ANIMATION(morph, scaledSpring(0.55, 0.8))
TOLVA_ANIMATION(crossFade, Animation::easeInOut(0.18))

#undef TOLVA_ANIMATION

double Motion::pressScale()
{
    // A scale of 1 leaves the pressed item at its size; 0.96 draws 200 px as 192.
    return reduced() ? 1.0 : 0.96;
}

double Motion::listPressScale()
{
    return reduced() ? 1.0 : 0.82;
}

double Motion::rowPressScale()
{
    return reduced() ? 1.0 : 0.985;
}

double Motion::t(double seconds)
{
    // Short times pass unchanged, 0.2 itself included; longer ones are divided by the speed.
    return seconds > 0.2 ? seconds / speed : seconds;
}

double Motion::slide(double progress)
{
    // The same control points as Animation::ovSlide(), for callers that have a progress instead of
    // seconds; yAt() clamps values outside 0...1.
    static const CubicBezier curve({ 0.32, 0.72 }, { 0, 1 });
    return curve.yAt(progress);
}
