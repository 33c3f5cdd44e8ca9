#include "app/navigation/modal/ModalVMArgs.h"
