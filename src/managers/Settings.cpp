#include "managers/Settings.h"
