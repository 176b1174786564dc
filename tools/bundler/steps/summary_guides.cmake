bundle_step(summary-guides)
