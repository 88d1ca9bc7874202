/* musl's internal features.h: the C library's own, plus the attributes its sources use. */
#ifndef SUGARDUEL_MUSL_FEATURES_H
#define SUGARDUEL_MUSL_FEATURES_H

#include_next <features.h>

#define weak __attribute__((__weak__))
#define hidden __attribute__((__visibility__("hidden")))
#define weak_alias(old, new) extern __typeof(old) new __attribute__((__weak__, __alias__(#old)))

#endif
