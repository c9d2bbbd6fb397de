// The libspng functions the PNG codec and encoder call, loaded with libspng when the first
// PNG is read or written (lazy_library.h). Without the library a context cannot be made,
// which the codec reports; the others are never reached then.
#include <spng.h>

#include "bmf/lazy_library.h"

// Gives the functions declared in spng.h bodies that go through bmf::Spng(), so callers such as
// EncodePng use libspng's ordinary names. The second macro argument is the result when the library
// is not loaded, and it has to read as a failure to the caller. A null context makes Begin return
// SPNG_EMEM, and the non-zero SPNG_EINTERNAL trips checks of the form "if (const int code = ...)",
// where 0 would pass as success. spng_strerror needs real text, because Failed appends its result
// to a std::string and a null pointer there is undefined behaviour. Each parameter list must agree
// with spng.h, and the last list repeats its names in the same order.
BMF_LAZY_FUNCTION(bmf::Spng(), nullptr, spng_ctx*, spng_ctx_new, (int flags), (flags))
BMF_LAZY_FUNCTION(bmf::Spng(), , void, spng_ctx_free, (spng_ctx * ctx), (ctx))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_set_png_buffer, (spng_ctx * ctx, const void* buf, size_t size),
                  (ctx, buf, size))
BMF_LAZY_FUNCTION(bmf::Spng(), nullptr, void*, spng_get_png_buffer, (spng_ctx * ctx, size_t* len, int* error),
                  (ctx, len, error))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_set_chunk_limits,
                  (spng_ctx * ctx, size_t chunk_size, size_t cache_size), (ctx, chunk_size, cache_size))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_set_option,
                  (spng_ctx * ctx, enum spng_option option, int value), (ctx, option, value))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_decoded_image_size, (spng_ctx * ctx, int fmt, size_t* len),
                  (ctx, fmt, len))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_decode_image,
                  (spng_ctx * ctx, void* out, size_t len, int fmt, int flags), (ctx, out, len, fmt, flags))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_decode_chunks, (spng_ctx * ctx), (ctx))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_encode_image,
                  (spng_ctx * ctx, const void* img, size_t len, int fmt, int flags), (ctx, img, len, fmt, flags))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_encode_row, (spng_ctx * ctx, const void* row, size_t len),
                  (ctx, row, len))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_set_phys, (spng_ctx * ctx, struct spng_phys* phys),
                  (ctx, phys))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_get_ihdr, (spng_ctx * ctx, struct spng_ihdr* ihdr),
                  (ctx, ihdr))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_get_plte, (spng_ctx * ctx, struct spng_plte* plte),
                  (ctx, plte))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_get_trns, (spng_ctx * ctx, struct spng_trns* trns),
                  (ctx, trns))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_set_ihdr, (spng_ctx * ctx, struct spng_ihdr* ihdr),
                  (ctx, ihdr))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_set_plte, (spng_ctx * ctx, struct spng_plte* plte),
                  (ctx, plte))
BMF_LAZY_FUNCTION(bmf::Spng(), SPNG_EINTERNAL, int, spng_set_trns, (spng_ctx * ctx, struct spng_trns* trns),
                  (ctx, trns))
BMF_LAZY_FUNCTION(bmf::Spng(), "libspng is not loaded", const char*, spng_strerror, (int err), (err))
