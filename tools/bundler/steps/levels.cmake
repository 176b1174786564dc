# Level sections: content/levels/<empire>.json -> bundle/levels/<empire>-sections.dat (AMF 3).
bundle_step(levels CONTENT levels data)
