// Where refhost puts the pages of a print job: each page as a PNG file, and all pages in order
// as one PDF document, written page by page as the job prints them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/Surface.h"

namespace refhost {

class PrintedPages {
public:
    // Pages go to "<stem>-<page>.png" and "<stem>.pdf"; `dpi` is the printer's resolution, which
    // gives the PDF's page size.
    PrintedPages(std::string stem, int dpi);
    ~PrintedPages();
    PrintedPages(const PrintedPages&) = delete;
    PrintedPages& operator=(const PrintedPages&) = delete;

    void Add(unsigned number, const platform::Surface& page);
    // Ends the PDF document; the first problem met on the way, if any.
    std::optional<std::string> Finish();
    int Count() const { return m_count; }
    // The files written, each as an absolute path: the pages' PNG files in order, then the PDF.
    const std::vector<std::string>& Files() const { return m_files; }

    // Whether this build can write PDF documents at all.
    static bool CanWritePdf();

private:
    struct Pdf;
    std::string m_stem;
    int m_dpi;
    int m_count = 0;
    std::optional<std::string> m_problem;
    std::vector<std::string> m_files;
    std::unique_ptr<Pdf> m_pdf;
};

} // namespace refhost
