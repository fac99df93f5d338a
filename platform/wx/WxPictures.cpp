/*
 * Paints our pixel surfaces through cairo inside a wx paint event, and builds a frame icon from a
 * BMP asset with one colour made transparent. The window overload opens the paint context and
 * hands it to the context overload, which does the drawing.
 */
#include "platform/wx/WxPictures.h"

#include <wx/dcclient.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include <cairo.h>

namespace platform::wx {

void PaintSurface(wxWindow& window, const gfx::Surface& front)
{
    wxPaintDC dc(&window);
    PaintSurface(dc, front);
}

void PaintSurface(wxDC& dc, const gfx::Surface& front)
{
    // With no cairo context behind the paint context, or an empty surface, nothing is drawn.
    auto* cairo = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
    if (!cairo || front.IsEmpty())
        return;
    // Wraps the surface's own pixel memory without copying it; the stride is width times pixel
    // size, so rows are taken as tightly packed. The wrapper is destroyed at the end, so the
    // pixels only need to live through this call.
    cairo_surface_t* picture = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<gfx::Pixel*>(front.Pixels().data())), CAIRO_FORMAT_RGB24,
        front.Width(), front.Height(), front.Width() * int(sizeof(gfx::Pixel)));
    cairo_save(cairo);
    // SOURCE copies the pixels over what is there instead of compositing them onto it.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cairo, picture, 0, 0);
    cairo_paint(cairo);
    cairo_restore(cairo);
    cairo_surface_destroy(picture);
}

void SetIconFromPicture(
    wxTopLevelWindow& window, const AssetFiles& assets, const std::string& pictureFile, bool keyOnBlack)
{
    const auto path = assets.Resolve(pictureFile);
    if (!path)
        return;
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path->string()), wxBITMAP_TYPE_BMP))
        return;
    // The key colour is black, or else whatever the top-left pixel holds.
    if (keyOnBlack)
        image.SetMaskColour(0, 0, 0);
    else
        image.SetMaskColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    window.SetIcon(icon);
}

} // namespace platform::wx
