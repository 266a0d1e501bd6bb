# Vector PDFs of R's pdf() and cairo_pdf() devices, with their truth from R's own mapping:
# grconvertX/grconvertY from "user" to "inches", times 72, is the page position in points (y up
# from the page's bottom). Run by tests/vectorpdf/gen/make.sh.
args <- commandArgs(trailingOnly = TRUE)
out <- args[1]
x <- seq(0, 10, length.out = 50)
y <- 1 + 3 * sin(x) * exp(-x / 8)
mx <- seq(0.5, 9.5, by = 1)
my <- 0.3 * mx - 1.5
num <- function(v) paste(sprintf("%.17g", v), collapse = ", ")
pairs <- function(a, b) paste0("[", paste0("[", sprintf("%.17g", a), ", ", sprintf("%.17g", b), "]", collapse = ", "), "]")
for (dev in c("pdf", "cairo_pdf")) {
  file <- file.path(out, paste0("r_", dev, ".pdf"))
  if (dev == "pdf") pdf(file, width = 4, height = 3) else cairo_pdf(file, width = 4, height = 3)
  par(mar = c(3, 3, 1, 1))
  plot(x, y, type = "l", col = "blue", lwd = 1.5, xlim = c(0, 10), ylim = c(-3, 5), xaxs = "i", yaxs = "i",
       xlab = "", ylab = "")
  points(mx, my, pch = 17, col = "red", cex = 0.9)
  legend("topright", legend = c("damped", "markers"), col = c("blue", "red"), lty = c(1, NA), pch = c(NA, 17))
  px <- function(v) grconvertX(v, "user", "inches") * 72
  py <- function(v) 3 * 72 - grconvertY(v, "user", "inches") * 72
  lim <- par("usr")
  json <- paste0("{\n \"page_points\": [288, 216],\n \"xlim\": [", num(lim[1:2]), "],\n \"ylim\": [", num(lim[3:4]),
                 "],\n \"corners_top_down\": ", pairs(px(c(lim[1], lim[2], lim[1])), py(c(lim[3], lim[3], lim[4]))),
                 ",\n \"line\": {\"data\": ", pairs(x, y), ", \"page\": ", pairs(px(x), py(y)), "},\n",
                 " \"markers\": {\"data\": ", pairs(mx, my), ", \"page\": ", pairs(px(mx), py(my)), "}\n}\n")
  dev.off()
  writeLines(json, file.path(out, paste0("r_", dev, ".truth.json")))
}
