// How a suite says it is one: TOLVA_TEST_MAIN(Suite) where QtTest has
// QTEST_MAIN(Suite), TOLVA_TEST_GUILESS_MAIN for QTEST_GUILESS_MAIN.
//
// Suites of one folder are built into one program (compiling several suites
// as one unit shares what each would parse and instantiate again); the
// program runs the suite whose class its first argument names, with the rest
// of the arguments going to QtTest as usual:
//
//     tolva_suites_model_core_model TestModelPeople -v2
//
// A program holding a single suite runs it without the name. Each suite still
// runs in a process of its own, with the same application object QTEST_MAIN
// would have made for it (the modules a folder's program links are those of
// its suites: a suite without Qt's widgets never shares a program with one
// that has them).
#pragma once

#include <QTest>

namespace testsuites {

using Run = int (*)(int argc, char* argv[]);

/// Adds a suite under its class name; called once per suite, before main.
bool add(const char* name, Run run);

} // namespace testsuites

#if defined(QT_WIDGETS_LIB)
#define TOLVA_TEST_APPLICATION QApplication
#elif defined(QT_GUI_LIB)
#define TOLVA_TEST_APPLICATION QGuiApplication
#else
#define TOLVA_TEST_APPLICATION QCoreApplication
#endif

// What QTEST_MAIN's main does, as a function the program's main calls.
#define TOLVA_TEST_RUNNER(Suite, Application)                                                                          \
    namespace {                                                                                                        \
        int runSuite_##Suite(int argc, char* argv[])                                                                   \
        {                                                                                                              \
            QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<Suite>();                                              \
            Application app(argc, argv);                                                                               \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                                                   \
            /* Named after the suite, not the program: suites of one program running */                                \
            /* at once keep their settings and files apart. */                                                         \
            app.setApplicationName(QString::fromLatin1(#Suite));                                                       \
            Suite suite;                                                                                               \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            return QTest::qExec(&suite, argc, argv);                                                                   \
        }                                                                                                              \
        [[maybe_unused]] const bool suiteAdded_##Suite = testsuites::add(#Suite, &runSuite_##Suite);                   \
    }

#define TOLVA_TEST_MAIN(Suite) TOLVA_TEST_RUNNER(Suite, TOLVA_TEST_APPLICATION)
#define TOLVA_TEST_GUILESS_MAIN(Suite) TOLVA_TEST_RUNNER(Suite, QCoreApplication)
