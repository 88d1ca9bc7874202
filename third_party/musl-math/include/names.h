/* Included before every source of this library.
 *
 * The helpers and tables get names of their own: the browser's C library is musl too, and one of
 * its own functions must never pick up a helper or table of another version from here. */
#ifndef SUGARDUEL_MUSL_NAMES_H
#define SUGARDUEL_MUSL_NAMES_H

/* The C library's headers first: they declare some of these names for their own helpers. */
#include <endian.h>
#include <float.h>
#include <math.h>
#include <stdint.h>

/* Never the fused multiply-add paths: a build for a CPU with FMA (ARM) would round differently. */
#undef __FP_FAST_FMA
#undef __FP_FAST_FMAF
#undef __FP_FAST_FMAL

#define __sindf sugarduel_musl_sindf
#define __cosdf sugarduel_musl_cosdf
#define __tandf sugarduel_musl_tandf
#define __rem_pio2f sugarduel_musl_rem_pio2f
#define __rem_pio2_large sugarduel_musl_rem_pio2_large
#define __rem_pio2 sugarduel_musl_rem_pio2
#define __sin sugarduel_musl_sin
#define __cos sugarduel_musl_cos
#define __tan sugarduel_musl_tan
#define __expo2 sugarduel_musl_expo2
#define __expo2f sugarduel_musl_expo2f
#define __math_oflowf sugarduel_musl_math_oflowf
#define __math_uflowf sugarduel_musl_math_uflowf
#define __math_xflowf sugarduel_musl_math_xflowf
#define __math_invalidf sugarduel_musl_math_invalidf
#define __math_divzerof sugarduel_musl_math_divzerof
#define __math_oflow sugarduel_musl_math_oflow
#define __math_uflow sugarduel_musl_math_uflow
#define __math_xflow sugarduel_musl_math_xflow
#define __math_invalid sugarduel_musl_math_invalid
#define __math_divzero sugarduel_musl_math_divzero
#define __exp_data sugarduel_musl_exp_data
#define __exp2f_data sugarduel_musl_exp2f_data
#define __logf_data sugarduel_musl_logf_data
#define __log2f_data sugarduel_musl_log2f_data
#define __powf_log2_data sugarduel_musl_powf_log2_data
#define __log_data sugarduel_musl_log_data
#define __log2_data sugarduel_musl_log2_data
#define __pow_log_data sugarduel_musl_pow_log_data

#endif
