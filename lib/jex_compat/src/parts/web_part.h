#pragma once

// The library's web part, libjex_compat_web.so beside it: the HTML view's code over Qt
// WebEngine, opened on the view's first use, so that an actor without one neither maps nor
// binds the engine. It exports one function, under the name below, that returns its
// core::ClassPart.

#define JEX_COMPAT_WEB_FUNCTION jexCompatWebPart
#define JEX_COMPAT_WEB_FUNCTION_TEXT "jexCompatWebPart"
