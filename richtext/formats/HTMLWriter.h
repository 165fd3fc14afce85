// Settings of the HTML export (WriteHTML and WriteHTMLWithCSS): process-wide, as the
// application sets them once.
#pragma once

namespace tk {

// Tag mode writes the paragraphs as p elements instead of div (false at start).
extern bool HTMLUseParagraphTag;

}  // namespace tk
