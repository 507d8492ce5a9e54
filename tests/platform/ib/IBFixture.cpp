/*
 * Defines the one database pointer that suites fill and empty.
 */
#include "IBFixture.h"

std::unique_ptr<TestDatabase> IBFixture::database_;
