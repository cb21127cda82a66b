#include "PrintedPages.h"

#include <ctime>
#include <filesystem>

#include "platform/core/Clock.h"
#include "platform/gdi/Png.h"

#if defined(REFHOST_WITH_CAIRO)
#include <cairo-pdf.h>
#include <cairo.h>
#endif

namespace refhost {

namespace {

// A file's path as the user finds it: relative paths are taken from the host folder, which
// refhost works in.
std::string absolutePath(const std::string& file)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    return error ? file : path.lexically_normal().string();
}

} // namespace

#if defined(REFHOST_WITH_CAIRO)

struct PrintedPages::Pdf {
    cairo_surface_t* document = nullptr;
    ~Pdf()
    {
        if (document)
            cairo_surface_destroy(document);
    }
};

bool PrintedPages::CanWritePdf() { return true; }

#else

struct PrintedPages::Pdf {};

bool PrintedPages::CanWritePdf() { return false; }

#endif

PrintedPages::PrintedPages(std::string stem, int dpi) : m_stem(std::move(stem)), m_dpi(dpi > 0 ? dpi : 72) {}

PrintedPages::~PrintedPages() = default;

void PrintedPages::Add(unsigned number, const platform::Surface& page)
{
    ++m_count;
    const std::string png = m_stem + "-" + std::to_string(number) + ".png";
    if (platform::WritePng(page, png.c_str()))
        m_files.push_back(absolutePath(png));
    else if (!m_problem)
        m_problem = "cannot write " + absolutePath(png);
#if defined(REFHOST_WITH_CAIRO)
    // A page is its pixels at the printer's resolution, in points.
    const double scale = 72.0 / m_dpi;
    if (!m_pdf) {
        m_pdf = std::make_unique<Pdf>();
        m_pdf->document = cairo_pdf_surface_create((m_stem + ".pdf").c_str(), page.width * scale, page.height * scale);
        // The document carries the time of the printout, so a fixed clock gives the same file.
        char stamp[32];
        const std::tm now = platform::LocalTime();
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &now);
        cairo_pdf_surface_set_metadata(m_pdf->document, CAIRO_PDF_METADATA_CREATE_DATE, stamp);
        cairo_pdf_surface_set_metadata(m_pdf->document, CAIRO_PDF_METADATA_CREATOR, "refhost");
    }
    cairo_pdf_surface_set_size(m_pdf->document, page.width * scale, page.height * scale);
    // The page's pixels are 0x00RRGGBB words, as cairo's RGB24 format holds them.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(page.pixels.data())), CAIRO_FORMAT_RGB24, page.width,
        page.height, page.width * 4);
    cairo_t* context = cairo_create(m_pdf->document);
    cairo_scale(context, scale, scale);
    cairo_set_source_surface(context, image, 0, 0);
    cairo_paint(context);
    cairo_show_page(context);
    cairo_destroy(context);
    cairo_surface_destroy(image);
#endif
}

std::optional<std::string> PrintedPages::Finish()
{
#if defined(REFHOST_WITH_CAIRO)
    if (m_pdf && m_pdf->document) {
        cairo_surface_finish(m_pdf->document);
        if (cairo_surface_status(m_pdf->document) == CAIRO_STATUS_SUCCESS)
            m_files.push_back(absolutePath(m_stem + ".pdf"));
        else if (!m_problem)
            m_problem = "cannot write " + absolutePath(m_stem + ".pdf");
    }
#endif
    return m_problem;
}

} // namespace refhost
