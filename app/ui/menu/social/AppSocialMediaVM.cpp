#include "app/ui/menu/social/AppSocialMediaVM.h"
