#include "app/ui/vpn/model/VPNUIState.h"
