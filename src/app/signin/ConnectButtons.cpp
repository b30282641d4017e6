/*
 * Derives the sign-in buttons purely from the state and the address's origin, keeping nothing
 * between calls, so equal input gives an equal list. Two local builders fix what buttons of a kind
 * share, and the current step's type selects which of them run and what blocks them.
 */
#include "app/signin/ConnectButtons.h"

#include "base/BlankText.h"

using namespace Qt::StringLiterals;

bool ConnectButtons::isBlank(const QString& text)
{
    return isAllBlanks(text, Blanks::Unicode);
}

QList<ConnectButtons::Button> ConnectButtons::row(const ConnectState& state, const std::optional<QUrl>& origin)
{
    const bool checking = state.checking;
    const bool noOrigin = !origin;
    // Callers pass the reasons to disable, and the builder stores the opposite as enabled. A
    // running check swaps in the busy title.
    const auto primary
        = [checking](const QString& idle, const QString& busy, bool disabled, Action action, bool returnKey = true) {
              return Button { Kind::primary, checking ? busy : idle, {}, !disabled, action, returnKey };
          };
    const auto google = [&state](const QString& help, bool disabled, Action action) {
        return Button { Kind::google, {}, help, !disabled, action, false };
    };
    // Three cases: false hides the button, an unset value shows it disabled, and true shows it
    // ready once an origin is known and no check runs. Comparing with an optional holding false is
    // what keeps unset apart from false.
    const bool googleShown = state.google != std::optional<bool>(false);
    const bool googleDisabled = checking || noOrigin || !state.google.has_value();

    QList<Button> buttons;
    std::visit(
        [&](const auto& step) {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, connectstep::SignIn>) {
                if (googleShown)
                    buttons.append(google(u"Sign In with Google"_s, googleDisabled, Action::googleSignIn));
                // Only emptiness counts here, so a password of one space can be sent, while the
                // sign-up fields below must hold more than blanks.
                buttons.append(primary(u"Sign In"_s, u"Signing In…"_s,
                    checking || noOrigin || isEmpty(state.login) || isEmpty(state.password), Action::logIn));
            } else if constexpr (std::is_same_v<Step, connectstep::Key>) {
                buttons.append(primary(
                    u"Connect"_s, u"Connecting…"_s, checking || noOrigin || isEmpty(state.key), Action::connect));
            } else if constexpr (std::is_same_v<Step, connectstep::SignUp>) {
                // An invite is required on the Google way too, besides the general conditions.
                if (googleShown)
                    buttons.append(google(
                        u"Sign Up with Google"_s, googleDisabled || isBlank(state.invite), Action::googleSignUp));
                buttons.append(primary(u"Sign Up"_s, u"Creating…"_s,
                    checking || noOrigin || isBlank(state.invite) || isBlank(state.username) || isBlank(state.email)
                        || isBlank(state.newPassword),
                    Action::signUp));
            } else if constexpr (std::is_same_v<Step, connectstep::Verify>) {
                buttons.append(primary(
                    u"Verify"_s, u"Verifying…"_s, checking || noOrigin || isBlank(state.emailCode), Action::verify));
            } else if constexpr (std::is_same_v<Step, connectstep::Username>) {
                // The origin is not consulted in this step or the next.
                buttons.append(primary(
                    u"Sign Up"_s, u"Creating…"_s, checking || isBlank(state.username), Action::finishGoogleSignup));
            } else {
                // Takes any step not named above, so a step type added later lands here without a
                // compile error. The title is the same while checking, and Return does not press
                // this button.
                buttons.append(primary(u"Connect Google Calendar"_s, u"Connect Google Calendar"_s, checking,
                    Action::connectCalendar, false));
            }
        },
        state.step);
    return buttons;
}
