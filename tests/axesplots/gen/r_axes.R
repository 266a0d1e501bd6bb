# The R cases of the Find Axes set: png(type = "cairo") at 800 x 600. Truth: grconvertX/Y from
# "user" to "device" coordinates, pixels from the top left with pixel edges at integers, less half
# a pixel for the pixel-centre convention.
args <- commandArgs(trailingOnly = TRUE)
out <- args[1]
W <- 800; H <- 600
truth <- function(name, note) {
  u <- par("usr"); xlog <- par("xlog"); ylog <- par("ylog")
  ax <- if (xlog) 10^u[1:2] else u[1:2]; ay <- if (ylog) 10^u[3:4] else u[3:4]
  px <- grconvertX(c(ax[1], ax[2], ax[1]), "user", "device") - 0.5
  py <- grconvertY(c(ay[1], ay[1], ay[2]), "user", "device") - 0.5
  f <- file(file.path(out, paste0(name, ".truth")), "w")
  cat(sprintf("# %s\n", note), file = f)
  cat(sprintf("origin %.9f %.9f %.12g %.12g\n", px[1], py[1], ax[1], ay[1]), file = f)
  cat(sprintf("xlimit %.9f %.9f %.12g\n", px[2], py[2], ax[2]), file = f)
  cat(sprintf("ylimit %.9f %.9f %.12g\n", px[3], py[3], ay[2]), file = f)
  cat(sprintf("log %d %d\n", as.integer(xlog), as.integer(ylog)), file = f)
  close(f)
}
x <- seq(0, 10, length.out = 200)

png(file.path(out, "r_negative_ranges.png"), width = W, height = H, type = "cairo")
plot(x * 20 - 100, -50 - 40 * sin(x), type = "l", xlab = "x", ylab = "y")
truth("r_negative_ranges", "negative ranges, labels upright along the Y axis (R's default)")
dev.off()

png(file.path(out, "r_las1_logy.png"), width = W, height = H, type = "cairo")
plot(x, 10^(x / 2.5), type = "l", log = "y", las = 1, xlab = "t", ylab = "count")
truth("r_las1_logy", "log Y, labels level (las = 1)")
dev.off()

png(file.path(out, "r_grey_panel.png"), width = W, height = H, type = "cairo")
plot(x, cos(x) * 100 + 200, type = "n", las = 1, xlab = "t", ylab = "v", axes = FALSE)
u <- par("usr")
rect(u[1], u[3], u[2], u[4], col = "grey92", border = NA)
abline(v = axTicks(1), h = axTicks(2), col = "white", lwd = 2)
lines(x, cos(x) * 100 + 200, col = "black")
axis(1, col = NA, col.ticks = "grey20"); axis(2, las = 1, col = NA, col.ticks = "grey20")
truth("r_grey_panel", "a grey panel with a white grid and no frame line (ggplot-like), ticks outside")
dev.off()

png(file.path(out, "r_inward_ticks.png"), width = W, height = H, type = "cairo")
plot(x * 3, sqrt(x) * 7, type = "l", las = 1, tcl = 0.5, xlab = "a", ylab = "b")
truth("r_inward_ticks", "ticks inward (tcl = 0.5)")
dev.off()
