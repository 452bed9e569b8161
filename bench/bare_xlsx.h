// The formats a bare libxlsxwriter write needs to match an export's cells: the green bold italic
// header font and a number format.
#pragma once
#include <xlsxwriter.h>

namespace kinovar::bench {

inline lxw_format* headerFormat(lxw_workbook* book) {
  lxw_format* head = workbook_add_format(book);
  format_set_font_color(head, 0x008000);
  format_set_bold(head);
  format_set_italic(head);
  return head;
}

inline lxw_format* numberFormat(lxw_workbook* book, const char* picture) {
  lxw_format* format = workbook_add_format(book);
  format_set_num_format(format, picture);
  return format;
}

}  // namespace kinovar::bench
