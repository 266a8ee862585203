#include "config_editor/ConfigDocuments.h"

// The documents have no code of their own yet; this file gives them their meta-object code.
