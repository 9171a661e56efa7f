#pragma once
// The sizes the X platform asks an icon that names no sizes for, as it does a
// scalable one. The build renders one ready picture for each and reads this
// list for them: it is the only place the sizes are written.
#define VINTREL_WINDOW_ICON_SIZES 16, 32, 64, 128
