#include "common/features/support/navigator/SupportNavigator.h"
