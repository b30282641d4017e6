// The one home of ModelSuite's moc output, shared by the suites built on it.
#include "ModelTestSupport.h"
