#include "app/navigation/screen/NavigationArgsProvider.h"
