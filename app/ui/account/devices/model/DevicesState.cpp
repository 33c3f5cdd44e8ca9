#include "app/ui/account/devices/model/DevicesState.h"
