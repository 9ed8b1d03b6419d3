#pragma once

// Where a web view keeps its cookies, cache and storage, in memory: in the
// store that views share for the run, or in one of its own, which nothing
// else sees and which goes with the view.
enum class WebStore { Shared, Own };
