// The library's precompiled headers (Library.h) and GoogleTest with GoogleMock, for the tests.
#pragma once

#include "Library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
