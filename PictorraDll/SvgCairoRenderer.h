// Draws a parsed document into a cairo context.
#pragma once

#include <cairo.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "SvgDocument.h"
#include "SvgGradientPatterns.h"
#include "SvgRenderBudget.h"
#include "SvgRenderEngine.h"
#include "SvgRenderState.h"

class SvgCairoRenderer final : public SvgRenderEngine {
public:
    SvgCairoRenderer();
    ~SvgCairoRenderer() override;
    SvgCairoRenderer(const SvgCairoRenderer&) = delete;
    SvgCairoRenderer& operator=(const SvgCairoRenderer&) = delete;

    SvgStatus Parse(std::string_view text) { return m_document.Parse(text); }
    // The root svg element's width and height in pixels (0 without a root).
    void GetSize(unsigned& width, unsigned& height) const;
    // The scale from document to pixels of this render: group surfaces are made at rendered size.
    void SetRenderScale(double sx, double sy) { m_scaleX = sx, m_scaleY = sy; }
    // Fails with 4 once the render's work passes its budget (SvgRenderBudget), and with 1 when memory
    // runs out on the way.
    SvgStatus Render(cairo_t* cr);
    // The work the last render did, in the budget's units.
    double WorkUsed() const { return m_budget.Used(); }

    const SvgDocument& Document() const { return m_document; }

    SvgStatus BeginGroup(double opacity) override;
    SvgStatus BeginElement() override;
    SvgStatus EndElement() override;
    SvgStatus EndGroup(double opacity) override;

    SvgStatus MoveTo(double x, double y) override;
    SvgStatus LineTo(double x, double y) override;
    SvgStatus CurveTo(double x1, double y1, double x2, double y2, double x, double y) override;
    SvgStatus QuadraticCurveTo(double x1, double y1, double x, double y) override;
    SvgStatus ArcTo(double rx, double ry, double rotation, bool largeArc, bool sweep, double x,
                    double y) override;
    SvgStatus ClosePath() override;

    SvgStatus SetColor(const SvgColor& color) override;
    SvgStatus SetFillOpacity(double opacity) override;
    SvgStatus SetFillPaint(const SvgPaint& paint) override;
    SvgStatus SetFillRule(SvgFillRule rule) override;
    SvgStatus SetFontFamily(const std::string& family) override;
    SvgStatus SetFontSize(const SvgLength& size) override;
    SvgStatus SetFontStyle(SvgFontStyle style) override;
    SvgStatus SetFontWeight(int weight) override;
    SvgStatus SetOpacity(double opacity) override;
    SvgStatus SetStrokeDashArray(const std::vector<double>& dashes) override;
    SvgStatus SetStrokeDashOffset(const SvgLength& offset) override;
    SvgStatus SetStrokeLineCap(SvgLineCap cap) override;
    SvgStatus SetStrokeLineJoin(SvgLineJoin join) override;
    SvgStatus SetStrokeMiterLimit(double limit) override;
    SvgStatus SetStrokeOpacity(double opacity) override;
    SvgStatus SetStrokePaint(const SvgPaint& paint) override;
    SvgStatus SetStrokeWidth(const SvgLength& width) override;
    SvgStatus SetTextAnchor(SvgTextAnchor anchor) override;

    SvgStatus Transform(const SvgMatrix& matrix) override;
    SvgStatus ApplyViewBox(const SvgViewBox& box, const SvgAspectRatio& rule, const SvgLength& width,
                           const SvgLength& height) override;
    SvgStatus SetViewportDimension(const SvgLength& width, const SvgLength& height) override;
    double ToPixels(const SvgLength& length) const override;

    SvgStatus RenderLine(const SvgLength& x1, const SvgLength& y1, const SvgLength& x2,
                         const SvgLength& y2) override;
    SvgStatus RenderPath() override;
    SvgStatus RenderEllipse(const SvgLength& cx, const SvgLength& cy, const SvgLength& rx,
                            const SvgLength& ry) override;
    SvgStatus RenderRect(const SvgLength& x, const SvgLength& y, const SvgLength& width,
                         const SvgLength& height, const SvgLength& rx, const SvgLength& ry) override;
    SvgStatus RenderText(const SvgLength& x, const SvgLength& y, std::string_view utf8) override;

private:
    enum class SourceResult { Ready, Skip, Failed };
    // What filling or stroking the current path will cost: its edges (curves as the lines they are
    // flattened into), the rows of pixels they cross and the box they cover on the device.
    struct Outline {
        double edges = 0;
        double rows = 0;
        double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    };

    SvgRenderState& State() { return m_states.back(); }
    const SvgRenderState& State() const { return m_states.back(); }
    SvgStatus MemoryStatus() const;
    SvgStatus Charge(double units);
    SvgStatus ChargeLevel();
    SvgStatus ChargeSegment();
    Outline MeasureOutline() const;
    void AddEdge(Outline& outline, double x1, double y1, double x2, double y2) const;
    void AddCurve(Outline& outline, const double (&x)[4], const double (&y)[4]) const;
    double CoveredPixels(const Outline& outline, double margin) const;
    double DeviceLineWidth() const;
    SvgStatus ChargeFill(const Outline& outline);
    SvgStatus ChargeStroke(const Outline& outline);
    SvgStatus ChargeGradient(const SvgPaint& paint, const Outline& outline, double margin);
    SvgStatus ChargeDashes();
    void UnwindStates();
    SourceResult SetSource(const SvgPaint& paint, double alpha);
    cairo_pattern_t* CreateGradient(const SvgGradient& gradient);
    // The box of the current path's points in user space; false for an empty path.
    bool PathBox(double& x1, double& y1, double& x2, double& y2) const;
    void ApplyDashes();
    // The dashes left to stroke, 0 when the line is drawn solid.
    double LimitDashes();
    double PathLength() const;
    int GroupExtent(double viewport, double scale) const;

    SvgDocument m_document;
    SvgGradientPatterns m_gradientPatterns;
    cairo_t* m_cr = nullptr;
    std::vector<SvgRenderState> m_states;
    double m_scaleX = 1;
    double m_scaleY = 1;
    SvgRenderBudget m_budget;
    double m_targetWidth = 0;
    double m_targetHeight = 0;
    double m_pathSegments = 0;  // of the path being built
};
