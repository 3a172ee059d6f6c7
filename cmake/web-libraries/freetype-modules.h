/* Forced into every FreeType source of the browser build (scripts/build-web.sh): the
   list of modules to register is the game's own, freetype-module-list.h, and so are
   the options, freetype-options.h. */
#define FT_CONFIG_MODULES_H <freetype-module-list.h>
#define FT_CONFIG_OPTIONS_H <freetype-options.h>
