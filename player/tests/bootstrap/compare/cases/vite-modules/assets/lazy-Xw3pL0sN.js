const e=()=>"lazy";export{e as lazy};
