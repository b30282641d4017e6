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
//   (`core().reloadView()`, `model->go(…)`) counts as a call of each section
//   that method's body calls (a lambda in it too), by the method's name, every
//   overload together: what the core does for a section is the section's
//   call. The core's methods that method calls in turn are not followed: the
//   core's setters mark what changed for the sections that follow it, and its
//   loads write what they read into the sections, which is the core's work,
//   not a call of the section that asked.
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

namespace sectioncalls {

/// The name the core goes by in the graph's listing.
inline constexpr QStringView core = u"CalendarModel";

/// A caller and the section it calls.
using Edge = std::pair<QString, QString>;

/// A section's call of a method of the core (`core().reloadView()`).
struct MethodUse {
    QString from;
    QString method;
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
    /// The core's methods by name (overloads together) that call sections,
    /// each with the sections its body calls (lambdas in it too).
    QMap<QString, QSet<QString>> methodReach;
    /// The sections' calls of the core's methods, reaching a section or not.
    QList<MethodUse> methodUses;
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
/// edges through the core's methods with their methods, the helpers that
/// belong to sections, the calls through `core()`, and the floors or the
/// cycles.
QString text(const Graph& graph);

/// The whole graph in Graphviz's dot language, edges labelled with counts.
QString dot(const Graph& graph);

} // namespace sectioncalls
