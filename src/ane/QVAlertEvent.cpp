// STAND-IN: the event keeps everything in its header.
#include "ane/QVAlertEvent.h"
