# Writes the data sets of R's "datasets" package that the gnuplot and matplotlib cases plot, as
# two-column CSV files (x, y), so that every program draws the very same numbers.
args <- commandArgs(trailingOnly = TRUE)
out <- args[1]
series <- function(ts) data.frame(x = as.numeric(time(ts)), y = as.numeric(ts))
sets <- list(
  AirPassengers = series(AirPassengers),
  lynx = series(lynx),
  uspop = series(uspop),
  LakeHuron = series(LakeHuron),
  Nile = series(Nile),
  sunspot.year = series(sunspot.year),
  airmiles = series(airmiles),
  USAccDeaths = series(USAccDeaths),
  pressure = data.frame(x = pressure$temperature, y = pressure$pressure),
  cars = data.frame(x = cars$speed, y = cars$dist),
  women = data.frame(x = women$height, y = women$weight)
)
for (name in names(sets)) {
  write.csv(sets[[name]], file.path(out, paste0(name, ".csv")), row.names = FALSE)
}
