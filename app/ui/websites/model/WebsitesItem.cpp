#include "app/ui/websites/model/WebsitesItem.h"
