# The R cases: the png() device of type "cairo" at 800 x 600 pixels, and one EPS page from the
# postscript() device that Ghostscript rasterises. Truth: grconvertX/grconvertY from "user" to
# "device" coordinates, which on png() are pixels from the top left corner (pixel edges at
# integers: the centre convention subtracts half a pixel); on postscript() they are big points
# from the bottom left, scaled by the rasterising resolution in scripts/make.
args <- commandArgs(trailingOnly = TRUE)
out <- args[1]; raw <- args[2]
W <- 800; H <- 600

fmt <- function(v) paste(sprintf("%.6f", v), collapse = ", ")
pairs <- function(x, y) paste0("[", paste0("[", sprintf("%.6f", x), ", ", sprintf("%.6f", y), "]", collapse = ", "), "]")

# Device coordinates to the test's pixel centres: png() is pixels from the top; postscript() is
# points from the bottom, rasterised at `dpi`.
to_pixels <- function(x, y, eps) {
  dx <- grconvertX(x, "user", "device"); dy <- grconvertY(y, "user", "device")
  if (eps) { s <- eps_dpi / 72; list(x = dx * s - 0.5, y = H - dy * s - 0.5) }
  else list(x = dx - 0.5, y = dy - 0.5)
}
eps_dpi <- 100

write_case <- function(name, picture, kind, colour, x, y, others = list(), legend = NULL, eps = FALSE, note = "") {
  u <- par("usr"); xlog <- par("xlog"); ylog <- par("ylog")
  ax <- if (xlog) 10^u[1:2] else u[1:2]; ay <- if (ylog) 10^u[3:4] else u[3:4]
  corner <- to_pixels(c(ax[1], ax[2], ax[1]), c(ay[1], ay[1], ay[2]), eps)
  p <- to_pixels(x, y, eps)
  rgbv <- col2rgb(colour)
  other_text <- paste(vapply(others, function(o) { q <- to_pixels(o$x, o$y, eps); pairs(q$x, q$y) }, ""),
                      collapse = ", ")
  legend_text <- "null"
  if (!is.null(legend)) {
    r <- legend$rect
    a <- to_pixels(c(r$left, r$left + r$w), c(r$top, r$top - r$h), eps)
    legend_text <- paste0("[", fmt(c(min(a$x), min(a$y), max(a$x), max(a$y))), "]")
  }
  json <- paste0('{"name": "', name, '", "picture": "', picture, '", "program": "R ', getRversion(),
                 if (eps) ', postscript() + Ghostscript' else ', png(type = \\"cairo\\")',
                 '", "axes": {"x0": ', ax[1], ', "x1": ', ax[2], ', "y0": ', ay[1], ', "y1": ', ay[2],
                 ', "xlog": ', tolower(xlog), ', "ylog": ', tolower(ylog), '}, "corners": ',
                 pairs(corner$x, corner$y), ', "kind": "', kind, '", "colour": [', paste(rgbv, collapse = ", "),
                 '], "truth": ', pairs(p$x, p$y), ', "others": [', other_text, '], "legend": ', legend_text,
                 ', "note": "', note, '"}')
  writeLines(json, file.path(raw, paste0(name, ".json")))
}

open_png <- function(name) png(file.path(out, paste0(name, ".png")), width = W, height = H, type = "cairo")

ts_xy <- function(ts) list(x = as.numeric(time(ts)), y = as.numeric(ts))

# Solid black line, the device's defaults.
open_png("r_cairo_nile"); d <- ts_xy(Nile)
plot(Nile, main = "Flow of the river Nile")
write_case("r_cairo_nile", "r_cairo_nile.png", "line", "black", d$x, d$y, note = "plot() of a time series, defaults")
dev.off()

# Lines and points (type = "b": the line stops short of each point).
open_png("r_type_b_airmiles"); d <- ts_xy(airmiles)
plot(airmiles, type = "b", col = "blue", main = "Passenger miles")
write_case("r_type_b_airmiles", "r_type_b_airmiles.png", "line", "blue", d$x, d$y, note = "type = b, blue")
dev.off()

# Log Y.
open_png("r_logy_pressure")
plot(pressure$temperature, pressure$pressure, log = "y", type = "l", col = "red", lwd = 2,
     xlab = "temperature", ylab = "pressure")
write_case("r_logy_pressure", "r_logy_pressure.png", "line", "red", pressure$temperature, pressure$pressure,
           note = "log Y, red, lwd = 2")
dev.off()

# A thick line over a grid.
open_png("r_thick_grid_airquality"); x <- seq_len(nrow(airquality)); y <- airquality$Temp
plot(x, y, type = "n", xlab = "day from 1 May 1973", ylab = "temperature (F)")
grid(col = "grey60", lty = 1)
lines(x, y, col = "darkgreen", lwd = 5)
write_case("r_thick_grid_airquality", "r_thick_grid_airquality.png", "line", "darkgreen", x, y,
           note = "lwd = 5 over a solid grey grid")
dev.off()

# Dotted.
open_png("r_dotted_lynx"); d <- ts_xy(lynx)
plot(lynx, lty = 3, col = "purple", lwd = 2)
write_case("r_dotted_lynx", "r_dotted_lynx.png", "line", "purple", d$x, d$y, note = "lty = 3 (dotted), lwd = 2")
dev.off()

# Filled markers, a fitted line and a legend inside.
open_png("r_filled_markers_legend")
plot(cars, pch = 19, col = "red", main = "Stopping distance")
fit <- lm(dist ~ speed, data = cars); abline(fit, col = "black")
lg <- legend("topleft", legend = c("cars", "least squares"), pch = c(19, NA), lty = c(NA, 1), col = c("red", "black"))
u <- unique(cars)
write_case("r_filled_markers_legend", "r_filled_markers_legend.png", "markers", "red", u$speed, u$dist,
           others = list(list(x = c(4, 25), y = predict(fit, data.frame(speed = c(4, 25))))), legend = lg,
           note = "pch = 19, red, abline, legend inside")
dev.off()

# Open markers and a legend inside.
open_png("r_open_markers_legend")
plot(women, pch = 1, cex = 1.5, col = "blue")
lg <- legend("topleft", legend = "women", pch = 1, pt.cex = 1.5, col = "blue")
write_case("r_open_markers_legend", "r_open_markers_legend.png", "markers", "blue", women$height, women$weight,
           legend = lg, note = "pch = 1 (open circles), cex = 1.5, legend inside")
dev.off()

# An EPS page, rasterised by Ghostscript.
postscript(file.path(out, "r_eps_usaccdeaths.eps"), width = W / eps_dpi, height = H / eps_dpi, horizontal = FALSE,
           onefile = FALSE, paper = "special")
d <- ts_xy(USAccDeaths)
plot(USAccDeaths, col = "blue", main = "Accidental deaths in the USA")
write_case("r_eps_usaccdeaths", "r_eps_usaccdeaths.png", "line", "blue", d$x, d$y, eps = TRUE,
           note = "postscript() EPS rasterised by Ghostscript at 100 dpi")
dev.off()

# The mapping's checks: filled black markers at known points, on log axes and on the EPS page.
open_png("check_r")
plot(c(2, 30, 700), c(0.03, 5, 0.4), log = "xy", pch = 19, cex = 3, xlim = c(1, 1000), ylim = c(0.01, 10))
write_case("check_r", "check_r.png", "markers", "black", c(2, 30, 700), c(0.03, 5, 0.4))
dev.off()
postscript(file.path(out, "check_r_eps.eps"), width = W / eps_dpi, height = H / eps_dpi, horizontal = FALSE,
           onefile = FALSE, paper = "special")
plot(c(1.3, 4.75, 8.2), c(12.5, 71.25, 40), pch = 19, cex = 3, xlim = c(0, 10), ylim = c(0, 100))
write_case("check_r_eps", "check_r_eps.png", "markers", "black", c(1.3, 4.75, 8.2), c(12.5, 71.25, 40), eps = TRUE)
dev.off()
open_png("check_r_line")
plot(c(1, 9), c(23, 81), type = "l", lwd = 3, xlim = c(0, 10), ylim = c(0, 100))
write_case("check_r_line", "check_r_line.png", "line", "black", c(1, 9), c(23, 81))
dev.off()
