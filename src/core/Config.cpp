// STAND-IN: Config keeps all of its fields in the header for now.
#include "core/Config.h"
