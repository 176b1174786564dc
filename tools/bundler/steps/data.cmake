# XML data files: content/data -> bundle/binaries/
bundle_step(data CONTENT data)
