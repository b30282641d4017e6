// The one home of the moc output of the suites' server bases.
#include "GridEditSupport.h"
#include "ModelServerSupport.h"
