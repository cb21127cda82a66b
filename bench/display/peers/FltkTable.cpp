// The start benchmark's FLTK 1.3 peer: an Fl_Table of 9,999 rows that draws its cells itself.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Table.H>
#include <FL/fl_draw.H>

#include "PeerTable.h"

namespace {

// Fl_Table calls draw_cell for each piece it repaints, so the table holds no texts: every header
// and figure comes from peer::Header or peer::Value at the moment it is drawn.
class Table : public Fl_Table {
public:
    Table(int x, int y, int w, int h) : Fl_Table(x, y, w, h)
    {
        rows(peer::kRows);
        cols(peer::kColumns);
        col_header(1);
        row_header(0);
        col_width_all(72);
        row_height_all(19);
        // Fl_Table is a group, and end() closes it here so that the widgets made after it are not
        // added as its children.
        end();
    }
    // Where the cells lie on the screen.
    void Tell() const { peer::TellArea(window()->x() + tix, window()->y() + tiy, tiw, tih); }

protected:
    void draw_cell(TableContext context, int row, int col, int x, int y, int w, int h) override
    {
        switch (context) {
        // CONTEXT_STARTPAGE comes before the headers and cells of a redraw, so the font set here
        // holds for all that follow.
        case CONTEXT_STARTPAGE: fl_font(FL_HELVETICA, 12); return;
        case CONTEXT_COL_HEADER:
            // The clip keeps a header's text and box inside its own column.
            fl_push_clip(x, y, w, h);
            fl_draw_box(FL_THIN_UP_BOX, x, y, w, h, col_header_color());
            fl_color(FL_BLACK);
            fl_draw(peer::Header(col).c_str(), x, y, w, h, FL_ALIGN_CENTER);
            fl_pop_clip();
            return;
        case CONTEXT_CELL:
            fl_push_clip(x, y, w, h);
            fl_color(FL_WHITE);
            fl_rectf(x, y, w, h);
            fl_color(FL_BLACK);
            // The figure is right-aligned two pixels in from each side, and the light rectangle
            // after it draws the cell's grid line over its edge.
            fl_draw(peer::Value(row, col).c_str(), x + 2, y, w - 4, h, FL_ALIGN_RIGHT);
            fl_color(FL_LIGHT2);
            fl_rect(x, y, w, h);
            fl_pop_clip();
            return;
        default: return;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    Fl_Double_Window window(peer::kWidth, peer::kHeight, "FLTK table");
    Table table(0, 0, peer::kWidth, peer::kHeight);
    window.end();
    window.resizable(&table);
    window.show(argc, argv);
    // A zero timeout runs only once Fl::run has started, after show has placed the window; tix and
    // tiy are relative to the window, so its position is added to tell screen coordinates.
    Fl::add_timeout(0.0, [](void* t) { static_cast<Table*>(t)->Tell(); }, &table);
    return Fl::run();
}
