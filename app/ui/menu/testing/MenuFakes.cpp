#include "app/ui/menu/testing/MenuFakes.h"
