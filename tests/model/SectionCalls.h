#pragma once

// Which of the model's sections calls which, read from the model's sources.
//
// What it reads, from one folder and those under it (src/model, with a folder
// per family, or a fixture laid out flat); file names are unique across them:
// - The sections and their accessors, from `CalendarModel.h`: every
//   `<Name>Section& <accessor>()` it declares.
// - Whose each file is. A section's own files are `<Section>.h`,
//   `<Section>.cpp` and `<Section>+<part>.cpp`. The core's are
//   `CalendarModel.h`, `CalendarModel.cpp`, `CalendarModel+<part>.cpp`,
//   `ModelSection.*` and `ModelSections.h`. Every other file is a helper
//   (`Foo.h` with `Foo.cpp` and `Foo+<part>.cpp`): it belongs to the
//   sections whose files include "model/<family>/Foo.h" (or "model/Foo.h"),
//   directly or through other helpers; the core including it as well changes
//   nothing. What a helper calls counts as a call of each section it belongs
//   to.
// - The calls, after comments and literals are dropped. A call is one use of
//   another section's members:
//   - an accessor on the model: `core().y()`, `model.y()`, `model->y()`,
//     `scope->y()` (a `ServerScope` hands out its model), `x.model()->y()`;
//     the model is `core()` or a name declared as a `CalendarModel` (a
//     reference, a pointer, a `QPointer`), as a `ServerScope`, or bound to
//     `core()` (`auto& m = core();`, a lambda's `[m = &core()]`), in the
//     block that declares it (a parameter: in the function's body; a member
//     `m_…`: in every file of its owner);
//   - a name bound to a section, by its type (`const YSection& y`,
//     `YSection* m_y`, a section's `YSection& m_y` that its constructor is
//     handed, the core's `std::unique_ptr<YSection> m_y`) or by the
//     accessor it is set from
//     (`auto& y = core().y();`): each `y.` or `y->` counts, and the accessor
//     that set it counts once when the name is never used;
//   - a static member, `YSection::f(…)`, inside a body (a definition at file
//     level is not a call).
//   A type named through another section (`YSection::Kind`) is not a call.
//   Calls of a section to itself are not counted.
// - The core's own calls of sections (in its files, `y()` or `this->y()` as
//   well) are read the same way and listed apart: the core is no section and
//   takes no part in the cycles.
// - A section's call of one of the core's own methods on the model
//   (`core().reloadView()`, `model->go(…)`), or a bare call of a method of
//   its base `ModelSection` that is not one of its own (`mark(…)`,
//   `store(…)`), counts as a call of each section that method reaches, by the
//   method's name, every overload together: what the core does for a section
//   is the section's call. A method reaches the sections its body calls (a
//   lambda in it too) and what each of the core's methods it calls (bare,
//   through `this` or on the model; the base's call `m_core.f(…)`) reaches,
//   to any depth: its setters and marks too (not the loads, below).
// - Handlers. A section's handler is a member `m_f` of a `std::function`
//   type (or of a type named for one with `using`), set by the section's
//   method whose body begins `m_f = …` (`setSharingShower`). Where that setter is
//   called on a name or accessor bound to the holder, by a section or by the
//   core, the calls written in the set call's arguments (the handler's body)
//   are the handler's. Each call the holder's files make of `m_f(…)` counts
//   as the holder's call of the section that set the handler (none when the
//   core set it) and of each section the handler's body reaches. The core's
//   lists of handlers are those the base's methods add to
//   (`m_core.m_refreshParts.push_back(…)` in `followRefresh`): a core method
//   that uses the list reaches each section that called that method and what
//   the handler's body given there reaches.
// - Left out, and only these:
//   - the followers of marks (`followMarks`): a mark names a field, not a
//     section, and every follower runs on it in construction order, so
//     marking calls no section above;
//   - the core's full load (`leftOutMethods`: `load` and `runLoad`, which
//     do the load, `reload`, `reloadSoon`, `startLoad` and
//     `reloadDebounced`, which start it at once or a little later): a call
//     of one, by a section or by a method of the core the check follows, is
//     not followed into what it writes. The load reads the window again from
//     the server and calls the sections itself, in its own order: the
//     core's own run, the one the launch and a change of connection start.
//     A section asking for it asks the core to start over rather than
//     calling a section; the load writes only the server's answers, and
//     the sections above hear of them through marks. What the caller does
//     besides is followed as ever (`refreshStructures` up to its load: the
//     overview, `loadOverview`, the refresh parts, its view reload;
//     `reloadAfterEdit`; a navigation setter such as `go`, which reaches a
//     load only through `reloadSoon`). Each such call is listed in
//     `leftOut`. The view reload (`reloadView`) is followed like the
//     core's other methods.
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

namespace sectioncalls {

/// The name the core goes by in the graph's listing.
inline constexpr QStringView core = u"CalendarModel";

/// The core's full load and what starts it, by name (overloads together):
/// not followed, so what the load writes is in no section's reach.
const QStringList& leftOutMethods();

/// A caller and the section it calls.
using Edge = std::pair<QString, QString>;

/// A section's call of a method of the core (`core().reloadView()`).
struct MethodUse {
    QString from;
    QString method;
    /// "File.cpp:line".
    QString site;
};

/// A handler a section holds: a `std::function` member (or one of a type
/// named for one) and the method whose body begins by setting it; or one of
/// the core's lists of handlers (holder `core`), with the base's method that
/// adds to it.
struct Handler {
    QString holder;
    QString member;
    QString setter;
};

/// Where a handler is set: its holder, its member, the section (or the core)
/// that set it, and what the set call's arguments (the handler's body, where
/// it is written there) call: sections, and the core's methods by name.
struct Installation {
    QString holder;
    QString member;
    QString installer;
    QSet<QString> sections;
    QSet<QString> methods;
    /// Bare calls in a section's set call, the base's members among them.
    QSet<QString> bases;
    /// "File.cpp:line".
    QString site;
};

/// A holder's call of a handler it holds.
struct HandlerCall {
    QString holder;
    QString member;
    /// "File.cpp:line".
    QString site;
};

/// What one folder's sources say.
struct Graph {
    /// The sections, sorted.
    QStringList sections;
    /// Each accessor's section.
    QMap<QString, QString> accessors;
    /// Each file's owners (file names, without folder): its section, the core
    /// or, for a helper, every section it belongs to; none for a helper no
    /// section includes.
    QMap<QString, QSet<QString>> owners;
    /// The calls between sections, and from the core (caller `core`), by edge.
    QMap<Edge, int> calls;
    /// Where each edge's calls are, as "File.cpp:line".
    QMap<Edge, QStringList> sites;
    /// The helpers no section includes that still call a section (their calls
    /// are in no edge), as "File.cpp:line accessor".
    QStringList loose;
    /// The calls a section's own files make of another section through
    /// `core()` or a local reference set to it (`auto& m = core();`), as
    /// "File.cpp:line Section": a section is given the sections it calls as
    /// it is made and calls them through the members it keeps them in, so
    /// none should be left. A model kept for later (a guarded pointer, a
    /// lambda's capture, a scope) or handed in as a parameter is not listed.
    QStringList throughCore;
    /// The core's methods by name (overloads together) that reach sections,
    /// each with the sections its body calls (lambdas in it too) and those
    /// the core's methods it calls reach, to any depth; not the full load
    /// (`leftOutMethods`), which is not followed.
    QMap<QString, QSet<QString>> methodReach;
    /// Each of the core's methods (by name) with the names its body calls
    /// bare, through `this` or on the model; those that are the core's
    /// methods are followed.
    QMap<QString, QSet<QString>> methodCalls;
    /// The sections' calls of the core's methods, reaching a section or not.
    QList<MethodUse> methodUses;
    /// The methods of the sections' base (`ModelSection`), by name.
    QSet<QString> baseMethods;
    /// The sections' bare calls of methods not their own (the base's are kept).
    QList<MethodUse> baseUses;
    /// The handlers the sections and the core hold, where each is set and
    /// where a holder calls one.
    QList<Handler> handlers;
    QList<Installation> installations;
    QList<HandlerCall> handlerCalls;
    /// The core's methods that run one of its lists of handlers, with the lists.
    QMap<QString, QSet<QString>> listRuns;
    /// The edges (also in `calls`) a holder's call of a handler makes, with
    /// the handlers' members; such a call's site in `sites` is
    /// "File.cpp:line member".
    QMap<Edge, QSet<QString>> throughHandlers;
    /// The calls of the core's full load (`leftOutMethods`), not followed:
    /// a section's, and the core's from outside the load, as
    /// "File.cpp:line method".
    QStringList leftOut;
    /// The edges (also in `calls`) that a section's call of a core method
    /// makes, with the methods they go through; such a call's site in
    /// `sites` is "File.cpp:line method".
    QMap<Edge, QSet<QString>> throughMethods;
};

/// Reads `folder`; empty sections when it holds no `CalendarModel.h`.
Graph read(const QString& folder);

/// The groups of sections that call each other round (the strongly connected
/// parts with more than one section), each sorted, the largest first.
QList<QStringList> cycles(const Graph& graph);

/// One shortest call cycle through `group`'s first section, within the group:
/// the sections in call order, the first again at the end.
QStringList shortestCycle(const Graph& graph, const QStringList& group);

/// The sections by floor, the lowest first: a section's floor is the longest
/// chain of calls below it, so it calls only sections on lower floors. Empty
/// while there are cycles.
QList<QStringList> floors(const Graph& graph);

/// The report of the cycles: each group, a cycle through it and its edges
/// with their counts. Empty when there are none.
QString cycleReport(const Graph& graph);

/// The whole graph as text: every edge with its count (the core's apart), the
/// edges through the core's methods with their methods, those through
/// handlers with their members, the full load left out with its calls, the helpers that belong to sections, the calls
/// through `core()`, and the floors or the cycles.
QString text(const Graph& graph);

/// The whole graph in Graphviz's dot language, edges labelled with counts.
QString dot(const Graph& graph);

} // namespace sectioncalls
