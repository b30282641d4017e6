#include "SectionCalls.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace sectioncalls {

namespace {

    struct Token {
        QString text;
        int line = 0;
    };

    bool identifierChar(QChar c)
    {
        return c.isLetterOrNumber() || c == u'_';
    }

    /// `source` with comments, string and character literals and preprocessor
    /// lines blanked out; line breaks stay, so lines keep their numbers.
    QString stripped(const QString& source)
    {
        QString out = source;
        const qsizetype n = source.size();
        qsizetype i = 0;
        const auto blank = [&](qsizetype from, qsizetype to) {
            for (qsizetype k = from; k < to && k < n; ++k)
                if (out[k] != u'\n')
                    out[k] = u' ';
        };
        bool lineStart = true;
        while (i < n) {
            const QChar c = source[i];
            if (c == u'\n') {
                lineStart = true;
                ++i;
                continue;
            }
            if (lineStart && c == u'#') {
                // A preprocessor line, with its continuations.
                qsizetype end = i;
                while (end < n && !(source[end] == u'\n' && (end == 0 || source[end - 1] != u'\\')))
                    ++end;
                blank(i, end);
                i = end;
                continue;
            }
            if (!c.isSpace())
                lineStart = false;
            if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
                qsizetype end = source.indexOf(u'\n', i);
                end = end < 0 ? n : end;
                blank(i, end);
                i = end;
                continue;
            }
            if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
                qsizetype end = source.indexOf(u"*/"_s, i + 2);
                end = end < 0 ? n : end + 2;
                blank(i, end);
                i = end;
                continue;
            }
            if (c == u'"') {
                // A raw string: R"delimiter( … )delimiter", with any prefix.
                qsizetype word = i;
                while (word > 0 && identifierChar(source[word - 1]))
                    --word;
                const QString prefix = source.mid(word, i - word);
                if (prefix.endsWith(u'R')
                    && QStringList { u"R"_s, u"uR"_s, u"UR"_s, u"LR"_s, u"u8R"_s }.contains(prefix)) {
                    const qsizetype open = source.indexOf(u'(', i);
                    const QString delimiter = source.mid(i + 1, open - i - 1);
                    qsizetype end = source.indexOf(u')' + delimiter + u'"', open);
                    end = end < 0 ? n : end + delimiter.size() + 2;
                    blank(i, end);
                    i = end;
                    continue;
                }
                qsizetype end = i + 1;
                while (end < n && source[end] != u'"' && source[end] != u'\n')
                    end += source[end] == u'\\' ? 2 : 1;
                blank(i + 1, end);
                i = end + 1;
                continue;
            }
            if (c == u'\'') {
                // A digit separator (1'000) or a character literal.
                if (i > 0 && source[i - 1].isDigit()) {
                    ++i;
                    continue;
                }
                qsizetype end = i + 1;
                while (end < n && source[end] != u'\'' && source[end] != u'\n')
                    end += source[end] == u'\\' ? 2 : 1;
                blank(i + 1, end);
                i = end + 1;
                continue;
            }
            ++i;
        }
        return out;
    }

    QList<Token> tokens(const QString& text)
    {
        QList<Token> out;
        int line = 1;
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = text[i];
            if (c == u'\n') {
                ++line;
                ++i;
            } else if (c.isSpace()) {
                ++i;
            } else if (c.isLetter() || c == u'_') {
                qsizetype end = i;
                while (end < n && identifierChar(text[end]))
                    ++end;
                out.append({ text.mid(i, end - i), line });
                i = end;
            } else if (c.isDigit()) {
                while (i < n && (identifierChar(text[i]) || text[i] == u'.'))
                    ++i;
            } else if ((c == u'-' && i + 1 < n && text[i + 1] == u'>')
                || (c == u':' && i + 1 < n && text[i + 1] == u':') || (c == u'&' && i + 1 < n && text[i + 1] == u'&')) {
                out.append({ text.mid(i, 2), line });
                i += 2;
            } else {
                out.append({ QString(c), line });
                ++i;
            }
        }
        return out;
    }

    /// The unit a file belongs to: its name up to the first '+' or '.'.
    QString unitOf(const QString& file)
    {
        const qsizetype cut = file.indexOf(QRegularExpression(u"[+.]"_s));
        return cut < 0 ? file : file.left(cut);
    }

    bool coreUnit(const QString& unit)
    {
        return unit == u"CalendarModel"_s || unit == u"ModelSection"_s || unit == u"ModelSections"_s;
    }

    enum class Kind { Model, Scope, Section };

    /// A name bound to the model, a server scope or a section.
    struct Binding {
        QString name;
        Kind kind = Kind::Model;
        QString section;
        /// The brace depth it lives at; it ends with the block it is declared in.
        int level = 0;
        /// A parameter whose body has not begun yet.
        bool pending = false;
        /// For a name set from an accessor: where, and its uses so far.
        std::optional<QString> alias;
        int aliasLine = 0;
        int uses = 0;
        /// A local reference to the core (`auto& m = core();`): the same as
        /// `core()`, kept for nothing later.
        bool fromCore = false;
    };

    const QSet<QString>& keywords()
    {
        static const QSet<QString> words { u"return"_s, u"co_return"_s, u"co_await"_s, u"co_yield"_s, u"case"_s,
            u"else"_s, u"do"_s, u"throw"_s, u"delete"_s, u"sizeof"_s, u"not"_s };
        return words;
    }

    /// Reads one file's calls into `graph`.
    class FileReader {
    public:
        FileReader(Graph& graph, const QString& file, const QString& unit, const QList<Token>& tokens,
            const QList<Binding>& members, const QSet<QString>& ownMethods)
            : m_graph(graph)
            , m_file(file)
            , m_t(tokens)
            , m_bindings(members)
            , m_ownMethods(ownMethods)
        {
            const QSet<QString> owners = graph.owners.value(file);
            m_core = coreUnit(unit);
            if (graph.sections.contains(unit))
                m_own = unit;
            for (const QString& owner : owners)
                if (graph.sections.contains(owner))
                    m_from.append(owner);
            if (m_core)
                m_from = { core.toString() };
            std::sort(m_from.begin(), m_from.end());
        }

        void read()
        {
            for (qsizetype i = 0; i < m_t.size(); ++i) {
                while (!m_installing.isEmpty() && i > m_installing.last().first)
                    m_installing.removeLast();
                const QString& text = m_t[i].text;
                if (text == u"{"_s) {
                    // Parentheses and brackets count within their block (a lambda's body in a call).
                    m_outer.append({ m_parens, m_brackets });
                    m_parens = m_brackets = 0;
                    ++m_depth;
                    if (!m_pendingMethod.isEmpty() && m_method.isEmpty()) {
                        m_method = std::exchange(m_pendingMethod, QString());
                        m_methodDepth = m_depth;
                        m_graph.methodCalls[m_method];
                    }
                    for (Binding& binding : m_bindings)
                        if (binding.pending && binding.level == m_depth)
                            binding.pending = false;
                } else if (text == u"}"_s) {
                    close();
                    if (!m_method.isEmpty() && m_depth == m_methodDepth)
                        m_method.clear();
                    --m_depth;
                    if (!m_outer.isEmpty())
                        std::tie(m_parens, m_brackets) = m_outer.takeLast();
                } else if (text == u"("_s) {
                    ++m_parens;
                } else if (text == u")"_s) {
                    m_parens = std::max(0, m_parens - 1);
                } else if (text == u"["_s) {
                    ++m_brackets;
                } else if (text == u"]"_s) {
                    m_brackets = std::max(0, m_brackets - 1);
                } else if (text == u";"_s && m_parens == 0) {
                    m_bindings.removeIf([this](const Binding& b) { return b.pending && b.level == m_depth + 1; });
                } else {
                    method(i);
                    declaration(i);
                    call(i);
                }
            }
            while (m_depth > 0) {
                close();
                --m_depth;
            }
            close();
        }

    private:
        const QString& at(qsizetype i) const
        {
            static const QString none;
            return i >= 0 && i < m_t.size() ? m_t[i].text : none;
        }
        bool identifier(qsizetype i) const
        {
            const QString& text = at(i);
            return !text.isEmpty() && (text[0].isLetter() || text[0] == u'_');
        }

        /// Ends the bindings of the block closing now; a name set from an accessor
        /// and never used counts as the one call of its accessor.
        void close()
        {
            QList<Binding> kept;
            for (const Binding& binding : std::as_const(m_bindings)) {
                if (binding.level < m_depth)
                    kept.append(binding);
                else if (binding.alias && binding.uses == 0)
                    count(binding.section, binding.aliasLine);
            }
            m_bindings = kept;
        }

        void count(const QString& section, int line)
        {
            if (m_core && !m_method.isEmpty())
                m_graph.methodReach[m_method].insert(section);
            for (const auto& [end, installed] : std::as_const(m_installing))
                m_graph.installations[installed].sections.insert(section);
            for (const QString& from : std::as_const(m_from)) {
                if (from == section)
                    continue;
                const Edge edge { from, section };
                ++m_graph.calls[edge];
                m_graph.sites[edge].append(m_file + u':' + QString::number(line));
            }
            if (m_from.isEmpty() && !m_core)
                m_graph.loose.append(m_file + u':' + QString::number(line) + u' ' + section);
        }

        Binding* find(const QString& name)
        {
            for (qsizetype k = m_bindings.size() - 1; k >= 0; --k)
                if (m_bindings[k].name == name && !m_bindings[k].pending)
                    return &m_bindings[k];
            return nullptr;
        }

        /// The section of a bare section type at `i` that is not this file's own
        /// (none for another name).
        std::optional<QString> otherSection(qsizetype i) const
        {
            const QString& name = at(i);
            if (!m_graph.sections.contains(name) || m_from == QStringList { name })
                return std::nullopt;
            return name;
        }

        void bind(qsizetype nameAt, Kind kind, const QString& section = {})
        {
            if (at(nameAt - 1) == u"::"_s)
                return;
            Binding binding;
            binding.name = at(nameAt);
            binding.kind = kind;
            binding.section = section;
            const bool parameter = m_parens > 0 || m_brackets > 0;
            binding.level = parameter ? m_depth + 1 : m_depth;
            binding.pending = parameter;
            m_bindings.append(binding);
            m_lastBound = nameAt;
        }

        /// The declarations that bind a name: typed ones and `auto` ones set from
        /// `core()`, an accessor or the scope.
        void declaration(qsizetype i)
        {
            const QString& text = at(i);
            const bool qualified = at(i - 1) == u"::"_s || at(i - 1) == u"."_s || at(i - 1) == u"->"_s;
            if (qualified)
                return;
            // QPointer<[const] CalendarModel> name
            if (text == u"QPointer"_s && at(i + 1) == u"<"_s) {
                qsizetype k = i + 2;
                if (at(k) == u"const"_s)
                    ++k;
                if (at(k) == u"CalendarModel"_s && at(k + 1) == u">"_s && identifier(k + 2))
                    bind(k + 2, Kind::Model);
                return;
            }
            const bool model = text == u"CalendarModel"_s;
            const bool scope = text == u"ServerScope"_s;
            const std::optional<QString> section = otherSection(i);
            if (model || scope || section) {
                if (at(i - 1) == u"class"_s || at(i - 1) == u"struct"_s || at(i - 1) == u"friend"_s)
                    return;
                qsizetype k = i + 1;
                if (at(k) == u"const"_s)
                    ++k;
                bool indirect = false;
                while (at(k) == u"&"_s || at(k) == u"*"_s || at(k) == u"&&"_s) {
                    indirect = true;
                    ++k;
                }
                if (at(k) == u"const"_s)
                    ++k;
                if (!identifier(k) || at(k + 1) == u"("_s || at(k + 1) == u"::"_s)
                    return;
                if (scope) {
                    bind(k, Kind::Scope);
                } else if (indirect) {
                    bind(k, model ? Kind::Model : Kind::Section, section.value_or(QString()));
                    if (model && m_lastBound == k)
                        m_bindings.last().fromCore = coreSet(k + 1);
                }
                return;
            }
            // auto[&|*] name = …, and a lambda's [name = …]
            qsizetype nameAt = -1;
            if (text == u"auto"_s) {
                qsizetype k = i + 1;
                while (at(k) == u"&"_s || at(k) == u"*"_s || at(k) == u"&&"_s)
                    ++k;
                if (identifier(k) && at(k + 1) == u"="_s)
                    nameAt = k;
            } else if (m_brackets > 0 && identifier(i) && at(i + 1) == u"="_s
                && (at(i - 1) == u"["_s || at(i - 1) == u","_s)) {
                nameAt = i;
            }
            if (nameAt < 0)
                return;
            qsizetype k = nameAt + 2;
            if (at(k) == u"&"_s)
                ++k;
            const Binding* held = identifier(k) && at(k - 1) != u"."_s ? find(at(k)) : nullptr;
            if (at(k) == u"QPointer"_s && at(k + 1) == u"<"_s && at(k + 2) == u"CalendarModel"_s) {
                bind(nameAt, Kind::Model);
            } else if (held && held->kind == Kind::Section && m_brackets > 0
                && (at(k + 1) == u","_s || at(k + 1) == u"]"_s
                    || (at(k + 1) == u"."_s && at(k + 2) == u"get"_s && at(k + 3) == u"("_s && at(k + 4) == u")"_s))) {
                // A lambda's capture of a held section: `[y = m_y.get()]`, `[y = &m_y]`.
                bind(nameAt, Kind::Section, held->section);
            } else if (at(k) == u"core"_s && at(k + 1) == u"("_s && at(k + 2) == u")"_s) {
                const QString& next = at(k + 3);
                if (next == u";"_s || next == u","_s || next == u"]"_s || next == u")"_s) {
                    bind(nameAt, Kind::Model);
                    if (m_lastBound == nameAt && m_brackets == 0)
                        m_bindings.last().fromCore = coreSet(nameAt + 1);
                } else if (next == u"."_s && at(k + 4) == u"scope"_s && at(k + 5) == u"("_s && at(k + 6) == u")"_s)
                    bind(nameAt, Kind::Scope);
            }
            // A name set from an accessor is bound where the accessor is read (call()).
        }

        /// Whether `= core();` follows at `k`: a reference set to the core.
        bool coreSet(qsizetype k) const
        {
            return at(k) == u"="_s && at(k + 1) == u"core"_s && at(k + 2) == u"("_s && at(k + 3) == u")"_s
                && at(k + 4) == u";"_s;
        }

        /// Whether the token before `dot` (a '.' or '->') is the model.
        bool modelBefore(qsizetype dot)
        {
            const qsizetype before = dot - 1;
            const QString& text = at(before);
            if (text == u")"_s) {
                // core(), x.model()->
                if (at(before - 1) == u"("_s) {
                    const QString& callee = at(before - 2);
                    const QString& prior = at(before - 3);
                    const bool member = prior == u"."_s || prior == u"->"_s;
                    if (callee == u"core"_s && (!member || at(before - 4) == u"this"_s))
                        return true;
                    if (callee == u"model"_s && member && at(dot) == u"->"_s)
                        return true;
                }
                return false;
            }
            if (text == u"this"_s)
                return m_core;
            if (!identifier(before))
                return false;
            if (at(before - 1) == u"."_s || at(before - 1) == u"->"_s || at(before - 1) == u"::"_s)
                return false;
            Binding* binding = find(text);
            if (!binding)
                return false;
            if (binding->kind == Kind::Model)
                return true;
            return binding->kind == Kind::Scope && at(dot) == u"->"_s;
        }

        /// Where a receiver that ends just before `dot` begins.
        qsizetype receiverStart(qsizetype dot) const
        {
            const qsizetype before = dot - 1;
            if (at(before) != u")"_s)
                return at(before - 1) == u"->"_s && at(before - 2) == u"this"_s ? before - 2 : before;
            qsizetype k = before - 2; // the callee
            if (at(k - 1) == u"."_s || at(k - 1) == u"->"_s)
                k -= 2;
            return k;
        }

        void call(qsizetype i)
        {
            const QString& text = at(i);
            // A use of a name bound to another section.
            if (identifier(i) && (at(i + 1) == u"."_s || at(i + 1) == u"->"_s)
                && !(at(i - 1) == u"."_s || at(i - 1) == u"->"_s || at(i - 1) == u"::"_s)) {
                if (Binding* binding = find(text); binding && binding->kind == Kind::Section) {
                    ++binding->uses;
                    count(binding->section, m_t[i].line);
                    return;
                }
            }
            // A static member of another section, in a body: YSection::f(…).
            if (const std::optional<QString> section = otherSection(i);
                section && at(i + 1) == u"::"_s && identifier(i + 2) && at(i + 2)[0].isLower() && at(i + 3) == u"("_s) {
                if (m_depth > 0 && !definition(i + 3))
                    count(*section, m_t[i].line);
                return;
            }
            // A handler set, called or run; a method of the core's own, on the
            // model: followed to the sections it calls.
            if (!m_graph.accessors.contains(text) && identifier(i) && at(i + 1) == u"("_s) {
                handlerCall(i);
                coreMethodCall(i);
                handlerSet(i);
                return;
            }
            handlerRun(i);
            // An accessor.
            if (!m_graph.accessors.contains(text) || at(i + 1) != u"("_s || at(i + 2) != u")"_s)
                return;
            const QString& section = m_graph.accessors[text];
            const QString& before = at(i - 1);
            qsizetype start = -1;
            if (before == u"."_s || before == u"->"_s) {
                if (!modelBefore(i - 1))
                    return;
                start = receiverStart(i - 1);
                // A section's own file reaching another section through
                // `core()` or a local name for it: one it was not given.
                const Binding* named = identifier(i - 2) ? find(at(i - 2)) : nullptr;
                const bool throughCore = (at(i - 2) == u")"_s && at(i - 3) == u"("_s && at(i - 4) == u"core"_s)
                    || (named && named->fromCore && before == u"."_s);
                if (!m_own.isEmpty() && section != m_own && throughCore)
                    m_graph.throughCore.append(m_file + u':' + QString::number(m_t[i].line) + u' ' + section);
            } else if (m_core && before != u"::"_s && before != u"~"_s) {
                // The core's own: a bare accessor that is no declaration.
                const bool typed = (before == u"&"_s || before == u"*"_s) && (identifier(i - 2) || at(i - 2) == u">"_s);
                if (typed || (identifier(i - 1) && !keywords().contains(before)))
                    return;
                start = i;
            } else {
                return;
            }
            // `auto& y = core().y();`, `YSection& y = …`: the name's uses count instead.
            if (start >= 2 && at(start - 1) == u"="_s && m_lastBound == start - 2 && at(i + 3) == u";"_s) {
                Binding* binding = find(at(start - 2));
                if (binding && binding->kind == Kind::Section && binding->section == section) {
                    binding->alias = m_file;
                    binding->aliasLine = m_t[i].line;
                    return;
                }
            }
            if (start >= 2 && at(start - 1) == u"="_s && identifier(start - 2) && at(i + 3) == u";"_s) {
                const qsizetype nameAt = start - 2;
                qsizetype k = nameAt - 1;
                while (at(k) == u"&"_s || at(k) == u"*"_s || at(k) == u"&&"_s)
                    --k;
                if (at(k) == u"auto"_s && k < nameAt - 1) {
                    bind(nameAt, Kind::Section, section);
                    Binding& binding = m_bindings.last();
                    binding.alias = m_file;
                    binding.aliasLine = m_t[i].line;
                    return;
                }
            }
            count(section, m_t[i].line);
        }

        /// In the core's files, a definition of one of its methods begins at
        /// `i`: `CalendarModel::f(…) {`, or `f(…) {` in the class itself.
        void method(qsizetype i)
        {
            if (!m_core || !m_method.isEmpty() || !identifier(i) || at(i + 1) != u"("_s)
                return;
            const bool base = at(i - 2) == u"ModelSection"_s || m_file == u"ModelSection.h"_s;
            const bool outOfClass
                = at(i - 1) == u"::"_s && (at(i - 2) == u"CalendarModel"_s || at(i - 2) == u"ModelSection"_s);
            const bool inClass = (m_file == u"CalendarModel.h"_s || m_file == u"ModelSection.h"_s) && m_depth == 1
                && at(i - 1) != u"::"_s && at(i - 1) != u"."_s && at(i - 1) != u"->"_s && at(i - 1) != u":"_s
                && at(i - 1) != u","_s;
            if ((outOfClass || inClass) && !m_graph.accessors.contains(at(i)) && definition(i + 1)) {
                m_pendingMethod = at(i);
                if (base)
                    m_graph.baseMethods.insert(at(i));
            }
        }

        /// Where the parenthesis at `open` closes.
        qsizetype closing(qsizetype open) const
        {
            int depth = 0;
            for (qsizetype k = open; k < m_t.size(); ++k) {
                if (at(k) == u"("_s)
                    ++depth;
                else if (at(k) == u")"_s && --depth == 0)
                    return k;
            }
            return m_t.size();
        }

        /// The section a receiver ending just before `dot` is: a name bound to
        /// it or its accessor on the model.
        QString receiverSection(qsizetype dot)
        {
            if (identifier(dot - 1) && at(dot - 2) != u"."_s && at(dot - 2) != u"->"_s && at(dot - 2) != u"::"_s) {
                const Binding* binding = find(at(dot - 1));
                return binding && binding->kind == Kind::Section ? binding->section : QString();
            }
            if (at(dot - 1) == u")"_s && at(dot - 2) == u"("_s && m_graph.accessors.contains(at(dot - 3))) {
                const QString& before = at(dot - 4);
                if ((before == u"."_s || before == u"->"_s) ? modelBefore(dot - 4) : m_core)
                    return m_graph.accessors.value(at(dot - 3));
            }
            return {};
        }

        /// A handler set at `i`: a holder's setter on a name or accessor bound
        /// to it (`m_y.setF([…] { … })`), or, in a section's files, a bare call
        /// of the base's setter of one of the core's lists (`followRefresh(…)`).
        /// What the arguments call is the handler's body.
        void handlerSet(qsizetype i)
        {
            const QString& name = at(i);
            const QString& before = at(i - 1);
            QString holder;
            if (before == u"."_s || before == u"->"_s)
                holder = receiverSection(i - 1);
            else if (!m_core && !m_own.isEmpty() && before != u"::"_s)
                holder = core.toString();
            if (holder.isEmpty())
                return;
            for (const Handler& handler : std::as_const(m_graph.handlers)) {
                if (handler.holder != holder || handler.setter != name)
                    continue;
                for (const QString& from : std::as_const(m_from)) {
                    if (from == holder)
                        continue;
                    Installation installed;
                    installed.holder = holder;
                    installed.member = handler.member;
                    installed.installer = from;
                    installed.site = m_file + u':' + QString::number(m_t[i].line);
                    m_graph.installations.append(installed);
                    m_installing.append({ closing(i + 1), m_graph.installations.size() - 1 });
                }
            }
        }

        /// A call of a handler the file's section holds: `m_f(…)`, once
        /// whatever number of setters the member has.
        void handlerCall(qsizetype i)
        {
            if (m_core || (m_parens == 0 && (at(i - 1) == u":"_s || at(i - 1) == u","_s)))
                return;
            QSet<QString> holders;
            for (const Handler& handler : std::as_const(m_graph.handlers))
                if (handler.member == at(i) && m_from.contains(handler.holder) && !holders.contains(handler.holder)) {
                    holders.insert(handler.holder);
                    m_graph.handlerCalls.append(
                        { handler.holder, handler.member, m_file + u':' + QString::number(m_t[i].line) });
                }
        }

        /// In a method of the core, a use of one of the core's lists of
        /// handlers (`m_refreshParts`): the method runs them.
        void handlerRun(qsizetype i)
        {
            if (!m_core || m_method.isEmpty() || !at(i).startsWith(u"m_"_s))
                return;
            for (const Handler& handler : std::as_const(m_graph.handlers))
                if (handler.holder == core && handler.member == at(i) && handler.setter != m_method)
                    m_graph.listRuns[m_method].insert(handler.member);
        }

        /// A section's (or its helper's) call of a method `f` of the core at
        /// `i`, on any receiver that is the model (`core().f(…)`, `model->f(…)`,
        /// `scope->f(…)`). What `f` calls is known once every file is read.
        void coreMethodCall(qsizetype i)
        {
            const QString& before = at(i - 1);
            const bool bare = before != u"."_s && before != u"->"_s && before != u"::"_s;
            if (m_core) {
                // In a method of the core: its own methods it calls, bare,
                // through `this` or on the model, followed once all are read
                // (also in a handler the core sets outside its methods).
                const bool self = before == u"->"_s && at(i - 2) == u"this"_s;
                if (!(bare || self || (!bare && before != u"::"_s && modelBefore(i - 1))))
                    return;
                // A call of the full load from outside it (not a
                // declaration) is listed; it is not followed (read()).
                const bool declared = (before == u"&"_s || before == u"*"_s || before == u">"_s || identifier(i - 1))
                    && !keywords().contains(before);
                if (leftOutMethods().contains(at(i)) && !leftOutMethods().contains(m_method) && !declared)
                    m_graph.leftOut.append(m_file + u':' + QString::number(m_t[i].line) + u' ' + at(i));
                if (!m_method.isEmpty())
                    m_graph.methodCalls[m_method].insert(at(i));
                for (const auto& [end, installed] : std::as_const(m_installing))
                    m_graph.installations[installed].methods.insert(at(i));
                return;
            }
            if (bare) {
                // A section's bare call of a member of its base (`mark(…)`),
                // unless it is one of its own.
                const bool typed = (before == u"&"_s || before == u"*"_s || before == u">"_s || identifier(i - 1))
                    && !keywords().contains(before);
                if (m_own.isEmpty() || typed || m_ownMethods.contains(at(i)))
                    return;
                m_graph.baseUses.append({ m_own, at(i), m_file + u':' + QString::number(m_t[i].line) });
                for (const auto& [end, installed] : std::as_const(m_installing))
                    m_graph.installations[installed].bases.insert(at(i));
                return;
            }
            if (!modelBefore(i - 1))
                return;
            if (leftOutMethods().contains(at(i)))
                m_graph.leftOut.append(m_file + u':' + QString::number(m_t[i].line) + u' ' + at(i));
            for (const QString& from : std::as_const(m_from))
                m_graph.methodUses.append({ from, at(i), m_file + u':' + QString::number(m_t[i].line) });
            for (const auto& [end, installed] : std::as_const(m_installing))
                m_graph.installations[installed].methods.insert(at(i));
        }

        /// Whether the parenthesis at `open` ends a definition's parameters (a
        /// body or an initializer list follows).
        bool definition(qsizetype open) const
        {
            int depth = 0;
            qsizetype k = open;
            for (; k < m_t.size(); ++k) {
                if (at(k) == u"("_s)
                    ++depth;
                else if (at(k) == u")"_s && --depth == 0)
                    break;
            }
            ++k;
            while (at(k) == u"const"_s || at(k) == u"noexcept"_s || at(k) == u"override"_s)
                ++k;
            return at(k) == u"{"_s;
        }

        Graph& m_graph;
        QString m_file;
        const QList<Token>& m_t;
        QList<Binding> m_bindings;
        QStringList m_from;
        bool m_core = false;
        /// The section whose own file this is; empty for a helper or the core.
        QString m_own;
        int m_depth = 0;
        int m_parens = 0;
        int m_brackets = 0;
        QList<std::pair<int, int>> m_outer;
        qsizetype m_lastBound = -1;
        /// In the core's files: the method whose body this is, and where it began.
        QString m_method;
        QString m_pendingMethod;
        int m_methodDepth = 0;
        /// The methods a section's files declare or define (its own, not its base's).
        QSet<QString> m_ownMethods;
        /// The handlers whose set call's arguments are being read: where each
        /// set call ends and its entry in `installations`.
        QList<std::pair<qsizetype, qsizetype>> m_installing;
    };

    /// The methods a unit's files declare or define as its own.
    QSet<QString> ownMethodsOf(const QList<QList<Token>>& files, const QString& unit)
    {
        QSet<QString> names;
        for (const QList<Token>& t : files) {
            const auto at = [&t](qsizetype i) -> QString { return i >= 0 && i < t.size() ? t[i].text : QString(); };
            for (qsizetype i = 1; i + 1 < t.size(); ++i) {
                if (at(i + 1) != u"("_s || !(t[i].text[0].isLetter() || t[i].text[0] == u'_'))
                    continue;
                const QString before = at(i - 1);
                const bool defined = before == u"::"_s && at(i - 2) == unit;
                const bool declared = before == u"&"_s || before == u"*"_s || before == u">"_s
                    || (!before.isEmpty() && (before[0].isLetter() || before[0] == u'_')
                        && !keywords().contains(before));
                if (defined || declared)
                    names.insert(t[i].text);
            }
        }
        return names;
    }

    /// The handlers sections hold (a `std::function` member, or one of a type
    /// named for one, with the method whose body begins by setting it) and
    /// the core's lists of handlers the base's methods fill, all but the
    /// followers of marks.
    QList<Handler> handlersOf(const Graph& graph, const QMap<QString, QString>& texts)
    {
        QStringList aliases;
        static const QRegularExpression alias(u"\\busing\\s+([A-Za-z_]\\w*)\\s*=\\s*std::function\\s*<"_s);
        for (const QString& text : texts)
            for (auto match = alias.globalMatch(text); match.hasNext();)
                aliases.append(QRegularExpression::escape(match.next().captured(1)));
        const QString types = aliases.isEmpty() ? QString() : u"|\\b(?:"_s + aliases.join(u'|') + u')';
        const QRegularExpression member(
            u"(?:\\bstd::function\\s*<[^;{}]*>%1)\\s+(m_[A-Za-z0-9_]+)\\s*(?:;|=|\\{)"_s.arg(types));
        QList<Handler> handlers;
        for (const QString& section : graph.sections) {
            QString own;
            for (auto it = texts.cbegin(); it != texts.cend(); ++it)
                if (unitOf(it.key()) == section)
                    own += it.value() + u'\n';
            for (auto match = member.globalMatch(own); match.hasNext();) {
                const QString name = match.next().captured(1);
                // A method with a parameter whose body begins by setting the
                // member to something (not clearing it).
                const QRegularExpression setter(
                    u"\\b([A-Za-z_]\\w*)\\s*\\(\\s*[^\\s;{}()][^;{}()]*(?:\\([^()]*\\)[^;{}()]*)*\\)\\s*"
                    u"(?:const\\s*)?(?:noexcept\\s*)?\\{\\s*%1\\s*=\\s*(?!nullptr\\b|\\{\\s*\\}|std::function\\b)"_s
                        .arg(name));
                for (auto set = setter.globalMatch(own); set.hasNext();)
                    handlers.append({ section, name, set.next().captured(1) });
            }
        }
        static const QRegularExpression list(
            u"\\bModelSection::([A-Za-z_]\\w*)\\s*\\([^{}]*\\)\\s*(?:const\\s*)?\\{"
            u"[^{}]*\\bm_core\\.(m_[A-Za-z0-9_]+)\\.(?:push_back|emplace_back|append)\\s*\\("_s);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            if (unitOf(it.key()) != u"ModelSection"_s)
                continue;
            for (auto match = list.globalMatch(it.value()); match.hasNext();) {
                const QRegularExpressionMatch found = match.next();
                // A mark names a field, not a section, and every follower
                // runs on it in construction order: no call of the marker's.
                if (found.captured(1) != u"followMarks"_s)
                    handlers.append({ core.toString(), found.captured(2), found.captured(1) });
            }
        }
        return handlers;
    }

    /// The members (`m_…`) a unit's files declare bound to the model, a scope or
    /// a section: they hold in every file of the unit.
    QList<Binding> membersOf(const Graph& graph, const QList<QList<Token>>& files, const QString& own)
    {
        QList<Binding> members;
        for (const QList<Token>& t : files) {
            const auto at = [&t](qsizetype i) -> QString { return i >= 0 && i < t.size() ? t[i].text : QString(); };
            for (qsizetype i = 0; i + 1 < t.size(); ++i) {
                if (!t[i].text.startsWith(u"m_"_s)
                    || (at(i + 1) != u";"_s && at(i + 1) != u"="_s && at(i + 1) != u"{"_s))
                    continue;
                qsizetype k = i - 1;
                while (at(k) == u"&"_s || at(k) == u"*"_s || at(k) == u"const"_s || at(k) == u">"_s)
                    --k;
                Binding binding;
                binding.name = t[i].text;
                if (at(k) == u"CalendarModel"_s)
                    binding.kind = Kind::Model;
                else if (at(k) == u"ServerScope"_s)
                    binding.kind = Kind::Scope;
                else if (graph.sections.contains(at(k)) && at(k) != own) {
                    binding.kind = Kind::Section;
                    binding.section = at(k);
                } else {
                    continue;
                }
                members.append(binding);
            }
        }
        return members;
    }

} // namespace

const QStringList& leftOutMethods()
{
    static const QStringList names { u"load"_s, u"reload"_s, u"reloadDebounced"_s, u"reloadSoon"_s, u"runLoad"_s,
        u"startLoad"_s };
    return names;
}

Graph read(const QString& folder)
{
    Graph graph;
    // The files by name, from the folder and those under it (the model keeps a
    // folder per family); their names are unique across the folders.
    QMap<QString, QString> paths;
    for (QDirIterator it(folder, { u"*.h"_s, u"*.cpp"_s }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        paths.insert(it.fileName(), it.filePath());
    }
    QFile header(paths.value(u"CalendarModel.h"_s));
    if (!paths.contains(u"CalendarModel.h"_s) || !header.open(QIODevice::ReadOnly))
        return graph;
    const QString declared = stripped(QString::fromUtf8(header.readAll()));
    static const QRegularExpression accessor(
        u"\\b([A-Z][A-Za-z0-9_]*Section)\\s*&\\s*([a-z][A-Za-z0-9_]*)\\s*\\(\\s*\\)"_s);
    for (auto match = accessor.globalMatch(declared); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        graph.accessors.insert(found.captured(2), found.captured(1));
        if (!graph.sections.contains(found.captured(1)))
            graph.sections.append(found.captured(1));
    }
    std::sort(graph.sections.begin(), graph.sections.end());

    // The files, their units and what each includes.
    const QStringList files = paths.keys();
    QMap<QString, QString> texts;
    QMap<QString, QSet<QString>> includes;
    static const QRegularExpression include(
        u"^\\s*#\\s*include\\s*\"(?:model/(?:[a-z0-9_]+/)*)?([A-Za-z0-9_+]+)\\.h\""_s,
        QRegularExpression::MultilineOption);
    for (const QString& file : files) {
        QFile source(paths.value(file));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(source.readAll());
        texts.insert(file, text);
        for (auto match = include.globalMatch(text); match.hasNext();)
            includes[file].insert(match.next().captured(1));
    }

    // Owners: sections and the core own their files; a helper belongs to
    // whoever includes it, until nothing changes.
    QMap<QString, QSet<QString>> unitOwners;
    for (const QString& file : files) {
        const QString unit = unitOf(file);
        if (graph.sections.contains(unit))
            unitOwners[unit] = { unit };
        else if (coreUnit(unit))
            unitOwners[unit] = { core.toString() };
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const QString& file : files) {
            const QString unit = unitOf(file);
            const QSet<QString> from = unitOwners.value(unit);
            for (const QString& included : includes.value(file)) {
                if (included == unit || graph.sections.contains(included) || coreUnit(included))
                    continue;
                QSet<QString>& owners = unitOwners[included];
                const qsizetype before = owners.size();
                owners.unite(from);
                grew = grew || owners.size() != before;
            }
        }
    }
    for (const QString& file : files)
        graph.owners.insert(file, unitOwners.value(unitOf(file)));

    // The calls, file by file; members hold across their unit's files.
    QMap<QString, QString> clean;
    QMap<QString, QList<Token>> tokenised;
    QMap<QString, QList<QList<Token>>> byUnit;
    for (const QString& file : files) {
        clean.insert(file, stripped(texts.value(file)));
        tokenised.insert(file, tokens(clean.value(file)));
        byUnit[unitOf(file)].append(tokenised[file]);
    }
    graph.handlers = handlersOf(graph, clean);
    for (const QString& file : files) {
        const QString unit = unitOf(file);
        const QList<Binding> members = membersOf(graph, byUnit[unit], unit);
        const QSet<QString> own = graph.sections.contains(unit) ? ownMethodsOf(byUnit[unit], unit) : QSet<QString>();
        FileReader(graph, file, unit, tokenised[file], members, own).read();
    }

    // A handler's body written in its set call may call the base's members
    // (`mark(…)`); they are the core's methods.
    for (Installation& installed : graph.installations)
        for (const QString& name : std::as_const(installed.bases))
            if (graph.baseMethods.contains(name))
                installed.methods.insert(name);
    // A method of the core that runs one of its lists of handlers reaches
    // each section that put one in, and what the handler's body reaches.
    for (auto it = graph.listRuns.cbegin(); it != graph.listRuns.cend(); ++it)
        for (const Installation& installed : std::as_const(graph.installations))
            if (installed.holder == core && it.value().contains(installed.member)) {
                graph.methodReach[it.key()].insert(installed.installer);
                graph.methodReach[it.key()].unite(installed.sections);
                graph.methodCalls[it.key()].unite(installed.methods);
            }

    // What each of the core's methods reaches: the sections its body calls
    // and those the core's methods it calls reach, to any depth; the full
    // load reaches none (the core's own run).
    const QStringList& restarts = leftOutMethods();
    QMap<QString, QSet<QString>> reach;
    for (auto it = graph.methodCalls.cbegin(); it != graph.methodCalls.cend(); ++it) {
        if (restarts.contains(it.key()))
            continue;
        QSet<QString> seen { it.key() };
        QStringList todo { it.key() };
        QSet<QString> sections;
        while (!todo.isEmpty()) {
            const QString method = todo.takeLast();
            sections.unite(graph.methodReach.value(method));
            for (const QString& callee : graph.methodCalls.value(method))
                if (graph.methodCalls.contains(callee) && !seen.contains(callee) && !restarts.contains(callee)) {
                    seen.insert(callee);
                    todo.append(callee);
                }
        }
        if (!sections.isEmpty())
            reach.insert(it.key(), sections);
    }
    graph.methodReach = reach;

    // A holder's call of a handler counts as a call of the section that set
    // it and of each section the handler's body reaches.
    for (const HandlerCall& called : std::as_const(graph.handlerCalls))
        for (const Installation& installed : std::as_const(graph.installations)) {
            if (installed.holder != called.holder || installed.member != called.member)
                continue;
            QSet<QString> targets = installed.sections;
            if (graph.sections.contains(installed.installer))
                targets.insert(installed.installer);
            for (const QString& method : installed.methods)
                targets.unite(graph.methodReach.value(method));
            QStringList reached(targets.cbegin(), targets.cend());
            std::sort(reached.begin(), reached.end());
            for (const QString& section : std::as_const(reached)) {
                if (section == called.holder || !graph.sections.contains(section))
                    continue;
                const Edge edge { called.holder, section };
                ++graph.calls[edge];
                graph.sites[edge].append(called.site + u' ' + called.member);
                graph.throughHandlers[edge].insert(called.member);
            }
        }

    // A section's bare call of a member of its base is a call of the core's
    // method; a section's call of one of the core's methods counts as a call
    // of each section that method reaches.
    for (const MethodUse& use : std::as_const(graph.baseUses))
        if (graph.baseMethods.contains(use.method))
            graph.methodUses.append(use);
    for (const MethodUse& use : std::as_const(graph.methodUses)) {
        QStringList reached(graph.methodReach.value(use.method).cbegin(), graph.methodReach.value(use.method).cend());
        std::sort(reached.begin(), reached.end());
        for (const QString& section : std::as_const(reached)) {
            if (section == use.from)
                continue;
            const Edge edge { use.from, section };
            ++graph.calls[edge];
            graph.sites[edge].append(use.site + u' ' + use.method);
            graph.throughMethods[edge].insert(use.method);
        }
    }
    return graph;
}

QList<QStringList> cycles(const Graph& graph)
{
    // Tarjan's strongly connected parts, over the sections only.
    QMap<QString, QStringList> next;
    for (auto it = graph.calls.cbegin(); it != graph.calls.cend(); ++it)
        if (graph.sections.contains(it.key().first))
            next[it.key().first].append(it.key().second);
    QMap<QString, int> index;
    QMap<QString, int> low;
    QStringList stack;
    QSet<QString> onStack;
    int counter = 0;
    QList<QStringList> groups;
    std::function<void(const QString&)> visit = [&](const QString& node) {
        index[node] = low[node] = counter++;
        stack.append(node);
        onStack.insert(node);
        for (const QString& to : next.value(node)) {
            if (!index.contains(to)) {
                visit(to);
                low[node] = std::min(low[node], low[to]);
            } else if (onStack.contains(to)) {
                low[node] = std::min(low[node], index[to]);
            }
        }
        if (low[node] == index[node]) {
            QStringList group;
            QString member;
            do {
                member = stack.takeLast();
                onStack.remove(member);
                group.append(member);
            } while (member != node);
            if (group.size() > 1) {
                std::sort(group.begin(), group.end());
                groups.append(group);
            }
        }
    };
    for (const QString& section : graph.sections)
        if (!index.contains(section))
            visit(section);
    std::stable_sort(groups.begin(), groups.end(),
        [](const QStringList& a, const QStringList& b) { return a.size() != b.size() ? a.size() > b.size() : a < b; });
    return groups;
}

QStringList shortestCycle(const Graph& graph, const QStringList& group)
{
    if (group.isEmpty())
        return {};
    const QString start = group.first();
    QMap<QString, QString> cameFrom;
    QStringList queue { start };
    for (qsizetype head = 0; head < queue.size(); ++head) {
        const QString node = queue[head];
        for (const QString& to : group) {
            if (!graph.calls.contains({ node, to }))
                continue;
            if (to == start) {
                QStringList path { start };
                for (QString at = node; at != start; at = cameFrom[at])
                    path.prepend(at);
                path.prepend(start);
                return path;
            }
            if (!cameFrom.contains(to)) {
                cameFrom.insert(to, node);
                queue.append(to);
            }
        }
    }
    return {};
}

QList<QStringList> floors(const Graph& graph)
{
    if (!cycles(graph).isEmpty())
        return {};
    QMap<QString, int> floor;
    std::function<int(const QString&)> of = [&](const QString& section) {
        if (const auto found = floor.constFind(section); found != floor.cend())
            return *found;
        int below = 0;
        for (auto it = graph.calls.cbegin(); it != graph.calls.cend(); ++it)
            if (it.key().first == section)
                below = std::max(below, of(it.key().second));
        floor.insert(section, below + 1);
        return below + 1;
    };
    QList<QStringList> out;
    for (const QString& section : graph.sections) {
        const int at = of(section);
        while (out.size() < at)
            out.append(QStringList());
        out[at - 1].append(section);
    }
    return out;
}

QString cycleReport(const Graph& graph)
{
    const QList<QStringList> groups = cycles(graph);
    if (groups.isEmpty())
        return {};
    QString out = u"Call cycles among the model's sections: %1 group(s) of sections calling each other round.\n"_s.arg(
        groups.size());
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QStringList& group = groups[g];
        out += u"Group %1, %2 sections: %3\n"_s.arg(g + 1).arg(group.size()).arg(group.join(u", "_s));
        out += u"  for one: %1\n"_s.arg(shortestCycle(graph, group).join(u" -> "_s));
        out += u"  its edges (caller -> callee: calls):\n"_s;
        for (auto it = graph.calls.cbegin(); it != graph.calls.cend(); ++it)
            if (group.contains(it.key().first) && group.contains(it.key().second))
                out += u"    %1 -> %2: %3\n"_s.arg(it.key().first, it.key().second).arg(it.value());
    }
    return out;
}

QString text(const Graph& graph)
{
    QString out = u"The model's sections (%1) and their calls of each other (caller -> callee: calls):\n"_s.arg(
        graph.sections.size());
    for (const QString& section : graph.sections) {
        QStringList callees;
        for (auto it = graph.calls.cbegin(); it != graph.calls.cend(); ++it)
            if (it.key().first == section)
                callees.append(u"%1 (%2)"_s.arg(it.key().second).arg(it.value()));
        out += u"  %1 -> %2\n"_s.arg(section, callees.isEmpty() ? u"nothing"_s : callees.join(u", "_s));
    }
    out += u"The core's calls of sections:\n"_s;
    QStringList fromCore;
    for (auto it = graph.calls.cbegin(); it != graph.calls.cend(); ++it)
        if (it.key().first == core)
            fromCore.append(u"%1 (%2)"_s.arg(it.key().second).arg(it.value()));
    out += u"  %1 -> %2\n"_s.arg(core, fromCore.isEmpty() ? u"nothing"_s : fromCore.join(u", "_s));
    if (!graph.throughMethods.isEmpty()) {
        out += u"Calls through the core's methods (caller -> callee: methods):\n"_s;
        for (auto it = graph.throughMethods.cbegin(); it != graph.throughMethods.cend(); ++it) {
            QStringList methods(it.value().cbegin(), it.value().cend());
            std::sort(methods.begin(), methods.end());
            out += u"  %1 -> %2: %3\n"_s.arg(it.key().first, it.key().second, methods.join(u", "_s));
        }
    }
    if (!graph.throughHandlers.isEmpty()) {
        out += u"Calls through handlers (holder -> callee: handlers):\n"_s;
        for (auto it = graph.throughHandlers.cbegin(); it != graph.throughHandlers.cend(); ++it) {
            QStringList members(it.value().cbegin(), it.value().cend());
            std::sort(members.begin(), members.end());
            out += u"  %1 -> %2: %3\n"_s.arg(it.key().first, it.key().second, members.join(u", "_s));
        }
    }
    out += u"The core's full load, not followed: %1\n"_s.arg(leftOutMethods().join(u", "_s));
    if (!graph.leftOut.isEmpty())
        out += u"Their calls, in no edge:\n  %1\n"_s.arg(graph.leftOut.join(u"\n  "_s));
    out += u"Helpers and the sections they belong to (the core's shown as %1):\n"_s.arg(core);
    QMap<QString, QStringList> helpers;
    for (auto it = graph.owners.cbegin(); it != graph.owners.cend(); ++it) {
        const QString unit = unitOf(it.key());
        if (graph.sections.contains(unit) || coreUnit(unit) || helpers.contains(unit))
            continue;
        QStringList owners(it.value().cbegin(), it.value().cend());
        std::sort(owners.begin(), owners.end());
        helpers.insert(unit, owners);
    }
    for (auto it = helpers.cbegin(); it != helpers.cend(); ++it)
        out += u"  %1: %2\n"_s.arg(it.key(), it.value().isEmpty() ? u"none"_s : it.value().join(u", "_s));
    if (!graph.loose.isEmpty())
        out += u"Calls of helpers no section includes (in no edge):\n  %1\n"_s.arg(graph.loose.join(u"\n  "_s));
    if (!graph.throughCore.isEmpty())
        out += u"Sections reached through core() by a section not given them:\n  %1\n"_s.arg(
            graph.throughCore.join(u"\n  "_s));
    const QList<QStringList> levels = floors(graph);
    if (!levels.isEmpty())
        out += u"Floors (the longest chain of calls below each section):\n"_s;
    for (qsizetype n = 0; n < levels.size(); ++n)
        out += u"  %1: %2\n"_s.arg(n + 1).arg(levels[n].join(u", "_s));
    const QString report = cycleReport(graph);
    out += report.isEmpty() ? u"No call cycle among the sections.\n"_s : report;
    return out;
}

QString dot(const Graph& graph)
{
    QSet<Edge> inCycles;
    for (const QStringList& group : cycles(graph))
        for (auto it = graph.calls.cbegin(); it != graph.calls.cend(); ++it)
            if (group.contains(it.key().first) && group.contains(it.key().second))
                inCycles.insert(it.key());
    QString out = u"digraph sections {\n  rankdir=BT;\n  node [shape=box];\n"_s;
    for (const QString& section : graph.sections)
        out += u"  \"%1\";\n"_s.arg(section);
    for (auto it = graph.calls.cbegin(); it != graph.calls.cend(); ++it) {
        if (it.key().first == core)
            continue;
        out += u"  \"%1\" -> \"%2\" [label=\"%3\"%4];\n"_s.arg(it.key().first, it.key().second)
                   .arg(it.value())
                   .arg(inCycles.contains(it.key()) ? u", color=red"_s : QString());
    }
    out += u"}\n"_s;
    return out;
}

} // namespace sectioncalls
