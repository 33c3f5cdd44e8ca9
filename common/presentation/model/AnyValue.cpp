#include "common/presentation/model/AnyValue.h"
