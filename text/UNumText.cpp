// Placeholder until number entry and display land.
#include "text/UNumText.h"
