/* FreeType's options for the browser build: its own defaults, less what the game's one
   font never asks of it. The font is a plain TrueType font, neither compressed (WOFF)
   nor variable nor with SVG glyphs, drawn without looking up glyph names; leaving these
   out changes no pixel of it and keeps their code out of the page's program. */
#include <freetype/config/ftoption.h>

#undef FT_CONFIG_OPTION_USE_ZLIB
#undef FT_CONFIG_OPTION_USE_BZIP2
#undef FT_CONFIG_OPTION_SVG
#undef FT_CONFIG_OPTION_POSTSCRIPT_NAMES
#undef TT_CONFIG_OPTION_POSTSCRIPT_NAMES
#undef TT_CONFIG_OPTION_GX_VAR_SUPPORT
#undef TT_CONFIG_OPTION_BDF
