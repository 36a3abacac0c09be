#pragma once

#include "platform/DialogTemplate.h"

// The program's dialog templates and menu.
extern const ResourceModule kVantickResources;
